#pragma once
// The two customise screens: the skins of the sniper rifle in use and of the other gun in use.
// Picking an owned skin puts it in use; a locked one shows its price and a buy control. A sniper
// skin goes onto the rifle's material at once, bought or not (a level puts the skin in use back).
#include <vector>

#include "arsenal/arsenal_menu.h"
#include "arsenal/weapons_data.h"
#include "arsenal/weapons_handler.h"
#include "arsenal/weapons_texture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

class PersistableSO;

class WeaponCustomizeHandler : public eng::Component {
  ENG_COMPONENT(WeaponCustomizeHandler)
 public:
  WeaponCustomizeHandler();

  // One entry per skin: child 0 its lock badge, child 2 its picture (an image).
  std::vector<eng::Ref<eng::GameObject>> sniperGuns;
  std::vector<eng::Ref<eng::GameObject>> otherGuns;
  eng::Ref<eng::Image> gunMainSniper, gunMainOther;
  WeaponsData* sniperGunsData = nullptr;  // data assets: live for the whole run
  WeaponsData* otherGunsData = nullptr;
  WeaponsTexture* sniperTextures = nullptr;
  WeaponsTexture* otherGunTextures = nullptr;
  eng::Ref<eng::GameObject> btnNextSniper, btnNextOtherGun;
  std::vector<eng::Ref<eng::GameObject>> btnBack;  // driven by the menu, not here
  // Price text: the text on child 0 of the control's child 1.
  eng::Ref<eng::GameObject> btnBuySniperSkin, btnBuyOtherSkin;
  int tempSelectedSniper_Skin = 0, tempSelectedOther_Skin = 0;
  eng::Ref<PersistableSO> saveDataBase;  // found on the own object at scene start
  eng::Ref<ArsenalMenu> menuHandler;     // likewise
  eng::Ref<eng::AudioSource> btnSound;
  // The 3-D gun on its stand, re-dressed with the skin shown.
  eng::Ref<GunStand> gunStand;

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // ---- the twins, one implementation per operation
  void Skin_Status(Armoury a);
  void Select_Skin(Armoury a, int i);
  void Set_Skins(Armoury a, int i);
  void Buy_Skin(Armoury a);
  void Set_Skin_Prices(eng::Text& price, Armoury a, int index);
  void Set_btnNext(Armoury a, bool status);

  // Other screens and the rewards call these whenever a gun in use or its skins change.
  void Sniper_Skin_Status() { Skin_Status(Armoury::Sniper); }
  void OtherGun_Skin_Status() { Skin_Status(Armoury::Other); }
  void Select_Sniper_Skin(int i) { Select_Skin(Armoury::Sniper, i); }
  void Select_OtherGun_Skin(int i) { Select_Skin(Armoury::Other, i); }
  void Set_Sniper_Skins(int i) { Set_Skins(Armoury::Sniper, i); }
  void Set_OtherGun_Skins(int i) { Set_Skins(Armoury::Other, i); }
  void Buy_Sniper_Skin() { Buy_Skin(Armoury::Sniper); }
  void Buy_Other_Gun_Skin() { Buy_Skin(Armoury::Other); }
  void Set_SniperSkin_Prices(eng::Text& price, int index) { Set_Skin_Prices(price, Armoury::Sniper, index); }
  void Set_OtherSkin_Prices(eng::Text& price, int index) { Set_Skin_Prices(price, Armoury::Other, index); }
  void Set_Sniper_btnNext(bool status) { Set_btnNext(Armoury::Sniper, status); }
  void Set_OtherGun_btnNext(bool status) { Set_btnNext(Armoury::Other, status); }

  // The texture of a skin of a gun (for the stand), or nullptr.
  const PatternTexture* SkinTexture(Armoury a, int gun, int skin) const;

  // The fields that tell the sniper twin from the other-gun twin.
  struct Screen;

 private:
  static const Screen& ScreenOf(Armoury a);
  void Click();
};
