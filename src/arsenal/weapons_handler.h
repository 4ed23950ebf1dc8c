#pragma once
// The two gun selection screens of the menu, sniper rifles and other guns: a list with lock
// badges, the large picture of the gun shown, its price and buy control while locked, the next
// and customise controls once owned. Picking an owned gun puts it in use; buying pays coins.
#include <string>
#include <vector>

#include "arsenal/arsenal_menu.h"
#include "arsenal/weapon_screens.h"
#include "arsenal/weapons_data.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

class GunStand;
class PersistableSO;
class WeaponCustomizeHandler;

// The two inventories; also the order of the twin operations' table.
enum class Armoury { Sniper = 0, Other = 1 };

class WeaponsHandler : public eng::Component, public WeaponScreens {
  ENG_COMPONENT(WeaponsHandler)
 public:
  WeaponsHandler();

  std::vector<eng::Ref<eng::GameObject>> sniperGuns;  // child 0 of each: its lock badge
  std::vector<eng::Ref<eng::GameObject>> otherGuns;
  std::vector<std::string> gunMainSprite;  // large pictures by gun number (sprite names)
  eng::Ref<eng::Image> gunMain;
  std::vector<std::string> otherGunSprites;
  eng::Ref<eng::Image> gunMainOther;
  eng::Ref<eng::GameObject> btnNextSniper, btnNextOtherGun;
  std::vector<eng::Ref<eng::GameObject>> btnBack;  // each carries the menu's OpenMenu
  // Price text: the text on child 0 of the control's child 1.
  eng::Ref<eng::GameObject> btnBuySniperGun, btnBuyOtherGun;
  eng::Ref<eng::GameObject> btnCustomizeSniperGun, btnCustomizeOtherGun;
  int tempSelectedSniper = 0, tempSelectedOther = 0;
  eng::Ref<ArsenalMenu> menuHandler;  // found on the own object at scene start
  eng::Ref<eng::AudioSource> btnSound;
  WeaponsData* sniperGunsData = nullptr;  // data assets: live for the whole run
  WeaponsData* otherGunsData = nullptr;
  eng::Ref<PersistableSO> saveDataBase;
  eng::Ref<WeaponCustomizeHandler> weaponCustomizeHandler;
  eng::Ref<eng::ScrollRect> scrollRectSniper, scrollRectOtherGun;
  bool mouseDownSniper = false, mouseDownOtherGun = false;
  float pressedAt[2] = {-1, -1};  // each list's position when its ▼ went down; -1: no press
  // The 3-D gun on its stand: shows the gun picked on either screen.
  eng::Ref<GunStand> gunStand;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // ---- the twins, one implementation per operation
  void Gun_Status(Armoury a);
  void Select_Gun(Armoury a, int i);
  void Buy(Armoury a);
  void Set_Prices(eng::Text& price, Armoury a, int no);
  void Set_Textures(Armoury a, int i);
  void Set_btnNext(Armoury a, bool status);
  void Scroll_Down(Armoury a);
  void Scroll_Up(Armoury a);
  // A click on an arrow: the list moves one entry (positive: down) from where the press began,
  // unless holding the arrow already carried it further.
  void Step_List(Armoury a, int entries);

  void Sniper_Gun_Status() override { Gun_Status(Armoury::Sniper); }
  void Other_Guns_Status() override { Gun_Status(Armoury::Other); }
  void Select_Sniper_Gun(int i) { Select_Gun(Armoury::Sniper, i); }
  void Select_Other_Gun(int i) { Select_Gun(Armoury::Other, i); }
  void BuySniper() { Buy(Armoury::Sniper); }
  void BuyOtherGun() { Buy(Armoury::Other); }
  void Set_Sniper_Prices(eng::Text& price, int no) { Set_Prices(price, Armoury::Sniper, no); }
  void Set_Other_Gun_Prices(eng::Text& price, int no) { Set_Prices(price, Armoury::Other, no); }
  void Set_Sniper_Textures(int i) { Set_Textures(Armoury::Sniper, i); }
  void Set_OtherGun_Textures(int i) { Set_Textures(Armoury::Other, i); }
  void Set_Sniper_btnNext(bool status) { Set_btnNext(Armoury::Sniper, status); }
  void Set_OtherGun_btnNext(bool status) { Set_btnNext(Armoury::Other, status); }
  void Scroll_Down_Sniper() { Scroll_Down(Armoury::Sniper); }
  void Scroll_Up_Sniper() { Scroll_Up(Armoury::Sniper); }
  void Scroll_Down_Other() { Scroll_Down(Armoury::Other); }
  void Scroll_Up_Other() { Scroll_Up(Armoury::Other); }

  // Points both back controls at the level list of the menu's mode (a Selected_Mode value);
  // the modes without a weapon road back keep the target they had.
  void Set_BackBtn_Status(int selectedMode) override;

  // The Selected_Menu value back leads to for a Selected_Mode value, or -1 for unchanged.
  static int BackTarget(int selectedMode);
  // The preference "Gun" for gun i of an inventory.
  static int GunNumber(Armoury a, int i) { return a == Armoury::Sniper ? i + 6 : i; }

  // The fields that tell the sniper twin from the other-gun twin.
  struct Screen;

 private:
  static const Screen& ScreenOf(Armoury a);
  void Click();
};
