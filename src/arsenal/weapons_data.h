#pragma once
// A weapons inventory: the guns of one kind (sniper rifles or other guns), which is locked, which
// is in use, and the same for each gun's skins. Gun and skin numbers are list indices; a number
// outside a list never fails: queries answer false or 0 and setters do nothing (Used() clears all).
#include <cstdint>
#include <string>
#include <vector>

#include "arsenal/data_asset.h"

class WeaponsData : public DataAsset {
 public:
  struct Weapons {
    struct Skins {
      std::string name;
      bool isUsed = false;
      bool isLocked = false;
      std::int32_t price = 0;

      bool operator==(const Skins&) const = default;
    };

    std::string name;
    bool isUsed = false;
    bool isLocked = false;
    std::int32_t price = 0;
    std::vector<Skins> skins;

    // First skin with isUsed; 0 when none.
    int Selected_Skin() const;
    bool Is_Skin_Locked(int a) const;
    int Get_Skin_Price(int i) const;
    // Skin i in use, the others not; nothing when i is outside the list.
    void Use_Skin(int i);
    // Unlocks skin i and puts it in use; nothing when i is outside the list.
    void Set_Unlocked_Skin(int i);
    // At least one skin is still locked.
    bool Is_Skin_Available() const;
    // First locked skin; 0 when none.
    int Get_Available_Skin() const;
    void UnUsed_Skins();
    bool Is_Skin_Used(int a) const;

    bool operator==(const Weapons&) const = default;
  };

  std::vector<Weapons> weaponData;
  bool reward_Achieved = false;

  // ---- guns (a = gun number)
  // First gun with isUsed; 0 when none.
  int Selected_Gun() const;
  // Gun a in use, every other not; with a outside the list no gun is in use.
  void Used(int a);
  void UnUsed();
  bool isUsed(int a) const;
  bool IsLocked(int a) const;
  // Only ever unlocks, whatever the name says.
  void SetLockedUnlocked(int a);
  int GetPrice(int weaponNo) const;
  // At least one gun is still locked, so there is one to win.
  bool Is_Gun_Available() const;
  // First locked gun; 0 when none (Is_Gun_Available tells that apart from gun 0).
  int Get_Available_Gun() const;

  // ---- maintenance: the factory layout of guns 0..5; stop quietly at the first missing gun
  void Set_Prices();
  void Set_Used();
  void Set_Locked();

  // ---- skins of the gun in use (nothing to work on when the inventory is empty)
  int Selected_Skin() const;
  bool IsSkinLocked(int a) const;
  int Get_Skin_Price(int i) const;
  void Use_Skin(int i);
  void Set_Unlocked_Skin(int i);
  bool Is_Skin_Available() const;
  int Get_Available_Skin() const;

  // The gun of that number, or nullptr outside the list.
  Weapons* Gun(int a);
  const Weapons* Gun(int a) const;

  asset_json::Json ToJson() const override;
  void ApplyJson(const asset_json::Json& j) override;

  bool SameValues(const WeaponsData& o) const {
    return weaponData == o.weaponData && reward_Achieved == o.reward_Achieved;
  }
};

// Factory prices of guns 1..5 (gun 0 keeps its shipped price).
inline constexpr std::int32_t kFactoryGunPrices[6] = {0, 1000, 5000, 10000, 15000, 20000};
