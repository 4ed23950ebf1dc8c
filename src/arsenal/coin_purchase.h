#pragma once
// Buying a gun or a skin for coins, as one step that a killed process cannot split. The coins
// and a note of what was bought reach the preference store in one transaction; then the item is
// unlocked and the inventory files saved; then the note is cleared. A note left by a process
// that died in between is finished at the next inventory load, so a player never pays for a gun
// that stays locked and never owns one without paying.
#include <optional>
#include <string>

class PersistableSO;
class WeaponsData;

struct PurchaseItem {
  int inventory = 0;  // position of the inventory in the saver's objectsToPersist
  int gun = 0;
  int skin = -1;  // -1: the gun itself

  std::string Text() const;  // "inventory:gun:skin", as the note stores it
  static std::optional<PurchaseItem> Parse(const std::string& text);
};

enum class PurchaseResult { Bought, NotEnoughCoins, Failed };

// Pays `price` from "Coins" and unlocks gun `gun` of `inventory` (skin -1) or its skin `skin`,
// making it the one in use. Too few coins, an item that is not there or already owned, or an
// inventory the saver does not keep, changes nothing. So does a purchase that could not be kept:
// into an inventory whose file was not read (the player may own the item already), while an
// earlier purchase is still not saved, or when the store cannot write the payment; *why then
// says so in words for the player.
PurchaseResult BuyWithCoins(PersistableSO& saver, WeaponsData& inventory, int gun, int skin, int price,
                            std::string* why = nullptr);

// Finishes a purchase a killed process left paid but unsaved. Returns true when there was one.
bool FinishPendingPurchase(PersistableSO& saver);
