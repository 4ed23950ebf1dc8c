/*
 * Runs both gun screens through one set of operations that take an Armoury and reach the matching
 * fields through a table of member pointers. Gun_Status refreshes the lock badges and hands the
 * gun in use to Select_Gun, which sets the picture, the controls, the "Gun" preference and the
 * stand. Select_Gun also leaves its number in tempSelected, from which Buy knows what to charge
 * for; a purchase then goes back through Gun_Status. Scrolling is separate: Scroll_Down raises a
 * flag that OnUpdate acts on every frame until Scroll_Up clears it, and Step_List settles the
 * click from the position noted at the press.
 */
#include "arsenal/weapons_handler.h"

#include <algorithm>

#include "arsenal/coin_purchase.h"
#include "arsenal/gun_stand.h"
#include "arsenal/persistable_so.h"
#include "arsenal/weapon_customize_handler.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/transform.h"
#include "platform/storage/save_status.h"
#include "state/progress_store.h"

// What tells the sniper twin from the other-gun twin.
struct WeaponsHandler::Screen {
  // Pointers to members, not to objects: the table is constant and holds no handler, so each use
  // must be bound with `this->*`.
  std::vector<eng::Ref<eng::GameObject>> WeaponsHandler::*guns;
  std::vector<std::string> WeaponsHandler::*sprites;
  eng::Ref<eng::Image> WeaponsHandler::*image;
  eng::Ref<eng::GameObject> WeaponsHandler::*btnNext;
  eng::Ref<eng::GameObject> WeaponsHandler::*btnBuy;
  eng::Ref<eng::GameObject> WeaponsHandler::*btnCustomize;
  int WeaponsHandler::*tempSelected;
  WeaponsData* WeaponsHandler::*data;
  eng::Ref<eng::ScrollRect> WeaponsHandler::*scrollRect;
  bool WeaponsHandler::*mouseDown;
};

namespace {

// Rows are indexed by Armoury, so their order must stay that of the enum. Columns are matched by
// position, and btnNext, btnBuy and btnCustomize share one type: swapping them would still compile
// and drive the wrong control.
constexpr WeaponsHandler::Screen kScreens[2] = {
    {&WeaponsHandler::sniperGuns, &WeaponsHandler::gunMainSprite, &WeaponsHandler::gunMain,
     &WeaponsHandler::btnNextSniper, &WeaponsHandler::btnBuySniperGun, &WeaponsHandler::btnCustomizeSniperGun,
     &WeaponsHandler::tempSelectedSniper, &WeaponsHandler::sniperGunsData, &WeaponsHandler::scrollRectSniper,
     &WeaponsHandler::mouseDownSniper},
    {&WeaponsHandler::otherGuns, &WeaponsHandler::otherGunSprites, &WeaponsHandler::gunMainOther,
     &WeaponsHandler::btnNextOtherGun, &WeaponsHandler::btnBuyOtherGun, &WeaponsHandler::btnCustomizeOtherGun,
     &WeaponsHandler::tempSelectedOther, &WeaponsHandler::otherGunsData, &WeaponsHandler::scrollRectOtherGun,
     &WeaponsHandler::mouseDownOtherGun},
};

// Normalised list length a held scroll arrow moves per frame, whatever the frame time.
constexpr float kScrollPerFrame = 0.05f;

// Back targets: Selected_Mode value -> Selected_Menu value of that mode's level list. The other
// modes do not come back through these screens' back controls.
struct BackRoad {
  int selectedMode;
  int levelSelection;
};
// For example, mode 2 leads back to menu value 12, while a mode with no row, such as 5, makes
// BackTarget return -1.
constexpr BackRoad kBackRoads[] = {{0, 7}, {1, 8}, {2, 12}, {3, 21}, {4, 22}};

}  // namespace

const WeaponsHandler::Screen& WeaponsHandler::ScreenOf(Armoury a) { return kScreens[int(a)]; }

WeaponsHandler::WeaponsHandler() {
  ExposeOperation("Sniper_Gun_Status", &WeaponsHandler::Sniper_Gun_Status);
  ExposeOperation("Other_Guns_Status", &WeaponsHandler::Other_Guns_Status);
  ExposeOperation("Select_Sniper_Gun", &WeaponsHandler::Select_Sniper_Gun);
  ExposeOperation("Select_Other_Gun", &WeaponsHandler::Select_Other_Gun);
  ExposeOperation("BuySniper", &WeaponsHandler::BuySniper);
  ExposeOperation("BuyOtherGun", &WeaponsHandler::BuyOtherGun);
  ExposeOperation("Set_Sniper_Textures", &WeaponsHandler::Set_Sniper_Textures);
  ExposeOperation("Set_OtherGun_Textures", &WeaponsHandler::Set_OtherGun_Textures);
  ExposeOperation("Set_Sniper_btnNext", &WeaponsHandler::Set_Sniper_btnNext);
  ExposeOperation("Set_OtherGun_btnNext", &WeaponsHandler::Set_OtherGun_btnNext);
  ExposeOperation("Scroll_Down_Sniper", &WeaponsHandler::Scroll_Down_Sniper);
  ExposeOperation("Scroll_Up_Sniper", &WeaponsHandler::Scroll_Up_Sniper);
  ExposeOperation("Scroll_Down_Other", &WeaponsHandler::Scroll_Down_Other);
  ExposeOperation("Scroll_Up_Other", &WeaponsHandler::Scroll_Up_Other);
  ExposeOperation("Set_BackBtn_Status", &WeaponsHandler::Set_BackBtn_Status);
}

// The two inventory pointers and pressedAt are not visited, so nothing that works through this
// visitor sees them.
void WeaponsHandler::VisitFields(eng::FieldVisitor& v) {
  v.Visit("sniperGuns", sniperGuns);
  v.Visit("otherGuns", otherGuns);
  v.Visit("gunMainSprite", gunMainSprite);
  v.Visit("gunMain", gunMain);
  v.Visit("otherGunSprites", otherGunSprites);
  v.Visit("gunMainOther", gunMainOther);
  v.Visit("btnNextSniper", btnNextSniper);
  v.Visit("btnNextOtherGun", btnNextOtherGun);
  v.Visit("btnBack", btnBack);
  v.Visit("btnBuySniperGun", btnBuySniperGun);
  v.Visit("btnBuyOtherGun", btnBuyOtherGun);
  v.Visit("btnCustomizeSniperGun", btnCustomizeSniperGun);
  v.Visit("btnCustomizeOtherGun", btnCustomizeOtherGun);
  v.Visit("tempSelectedSniper", tempSelectedSniper);
  v.Visit("tempSelectedOther", tempSelectedOther);
  v.Visit("menuHandler", menuHandler);
  v.Visit("btnSound", btnSound);
  v.Visit("saveDataBase", saveDataBase);
  v.Visit("weaponCustomizeHandler", weaponCustomizeHandler);
  v.Visit("scrollRectSniper", scrollRectSniper);
  v.Visit("scrollRectOtherGun", scrollRectOtherGun);
  v.Visit("mouseDownSniper", mouseDownSniper);
  v.Visit("mouseDownOtherGun", mouseDownOtherGun);
  v.Visit("gunStand", gunStand);
}

void WeaponsHandler::OnStart() {
  eng::CatchAll([&] {
    // Found on the own object, unless the scene set them.
    if (!btnSound) btnSound = gameObject()->GetComponent<eng::AudioSource>();
    if (!menuHandler) menuHandler = gameObject()->GetComponent<ArsenalMenu>();
    if (!saveDataBase) saveDataBase = gameObject()->GetComponent<PersistableSO>();
    if (!weaponCustomizeHandler)
      weaponCustomizeHandler = gameObject()->GetComponent<WeaponCustomizeHandler>();
    // Runs after the lookups because Select_Gun calls the customise handler for an owned gun. Both
    // refreshes end in Select_Gun, and the other guns go last, so theirs is the number that stays
    // in the "Gun" preference and on the stand.
    Sniper_Gun_Status();
    Other_Guns_Status();
  });
}

void WeaponsHandler::OnUpdate() {
  for (const Screen& s : kScreens)
    if (this->*s.mouseDown && this->*s.scrollRect) {
      eng::ScrollRect& list = *(this->*s.scrollRect);
      // Position 1 is the top, so subtracting moves down: a list held from the top covers its
      // whole range in about 20 frames.
      list.SetVerticalNormalizedPosition(list.verticalNormalizedPosition() - kScrollPerFrame);
    }
}

void WeaponsHandler::Gun_Status(Armoury a) {
  eng::CatchAll([&] {
    const Screen& s = ScreenOf(a);
    WeaponsData& data = eng::Need(this->*s.data, "weapons data");
    auto& guns = this->*s.guns;
    // A list entry's index is its gun number. An entry beyond the inventory gets no badge, since
    // IsLocked answers false there.
    for (std::size_t k = 0; k < guns.size(); ++k)
      guns[k]->transform().GetChild(0).gameObject()->SetActive(data.IsLocked(int(k)));
    // With no gun in use this selects gun 0, and if that one is unlocked, Select_Gun puts it in
    // use.
    Select_Gun(a, data.Selected_Gun());
  });
}

void WeaponsHandler::Select_Gun(Armoury a, int i) {
  eng::CatchAll([&] {
    const Screen& s = ScreenOf(a);
    Set_Textures(a, i);
    // Noted for locked guns as well, because Buy has no argument for the gun and reads it from
    // here.
    this->*s.tempSelected = i;
    WeaponsData& data = eng::Need(this->*s.data, "weapons data");
    // A locked gun is only displayed: the inventory is not touched and the gun in use stays in
    // use.
    if (data.IsLocked(i)) {
      (this->*s.btnBuy)->SetActive(true);
      (this->*s.btnCustomize)->SetActive(false);
      eng::Text* price =
          (this->*s.btnBuy)->transform().GetChild(1).GetChild(0).gameObject()->GetComponent<eng::Text>();
      Set_Prices(eng::Need(price, "price text"), a, i);
      Set_btnNext(a, false);
    } else {
      // Must come before Skin_Status: the inventory's skin queries work on the gun in use, so the
      // other order would refresh the skin screen for the previous gun.
      data.Used(i);
      Set_btnNext(a, true);
      (this->*s.btnBuy)->SetActive(false);
      (this->*s.btnCustomize)->SetActive(true);
      weaponCustomizeHandler->Skin_Status(a);
    }
    // Both inventories share this one preference, kept apart by an offset: sniper 0 is stored as
    // 6, other gun 0 as 0. The screen touched last decides the value.
    store::Set(keys::Gun, GunNumber(a, i));
    // The stand shows the gun in its skin in use; the skin screen may then preview another.
    if (gunStand) {
      const WeaponsData::Weapons* gun = data.Gun(i);
      // Stays null when the gun number is outside the inventory, when there is no customise
      // handler or when it finds no texture; the stand is still told which gun to show.
      const PatternTexture* skin = nullptr;
      if (gun && weaponCustomizeHandler)
        skin = weaponCustomizeHandler->SkinTexture(a, i, gun->Selected_Skin());
      gunStand->Show(int(a), GunNumber(a, i), skin);
    }
    Click();
  });
}

void WeaponsHandler::Buy(Armoury a) {
  eng::CatchAll([&] {
    const Screen& s = ScreenOf(a);
    WeaponsData& data = eng::Need(this->*s.data, "weapons data");
    // The gun last shown by Select_Gun, which need not be the one in use.
    int gun = this->*s.tempSelected;
    std::string why;
    switch (BuyWithCoins(*saveDataBase, data, gun, -1, data.GetPrice(gun), &why)) {
      case PurchaseResult::NotEnoughCoins:
        menuHandler->ShowNotEnoughCoins();
        break;
      case PurchaseResult::Bought:
        // Reads the locks again, so the bought gun loses its badge, and selects the gun in use,
        // which resets the buy, next and customise controls.
        Gun_Status(a);
        menuHandler->Set_Coins();
        weaponCustomizeHandler->Skin_Status(a);
        break;
      case PurchaseResult::Failed:
        // An empty reason is passed over, so the player sees no blank message.
        if (!why.empty()) engine().Service<eng::SaveStatus>().Flash(why);
        break;
    }
    Click();
  });
}

void WeaponsHandler::Set_Prices(eng::Text& price, Armoury a, int no) {
  price.text = std::to_string(eng::Need(this->*ScreenOf(a).data, "weapons data").GetPrice(no));
}

void WeaponsHandler::Set_Textures(Armoury a, int i) {
  const Screen& s = ScreenOf(a);
  (this->*s.image)->sprite = eng::At(this->*s.sprites, i);
}

void WeaponsHandler::Set_btnNext(Armoury a, bool status) { (this->*ScreenOf(a).btnNext)->SetActive(status); }

void WeaponsHandler::Scroll_Down(Armoury a) {
  this->*ScreenOf(a).mouseDown = true;
  // Noted before OnUpdate moves the list, so that Step_List can measure the click from where the
  // press began.
  if (auto& list = this->*ScreenOf(a).scrollRect) pressedAt[int(a)] = list->verticalNormalizedPosition();
  Click();
}

// Ten entries in a content 1000 high and a view 400 high leave 600 of travel, so one entry is 100
// / 600, about 0.167. Pressed at 1 and held for two frames, the list stands at 0.9 and is moved on
// to 0.833; held for five frames it is at 0.75, already past, and stays.
void WeaponsHandler::Step_List(Armoury a, int entries) {
  eng::CatchAll([&] {
    const Screen& s = ScreenOf(a);
    eng::ScrollRect* list = (this->*s.scrollRect).get();
    int count = int((this->*s.guns).size());
    if (!list || !list->content || count == 0) return;
    float content = list->content->sizeDelta.y;
    float travel = content - eng::RectOf(list->gameObject()).sizeDelta.y;
    // The content fits in the view, so there is nothing to scroll; this also keeps the division
    // below from a zero travel.
    if (travel <= 0) return;
    float entry = (content / float(count)) / travel;  // one entry in normalised units (1 = top)
    // A click with no press before it (a gamepad's submit) steps from where the list is.
    float now = list->verticalNormalizedPosition();
    float& pressed = pressedAt[int(a)];
    // Only a downward step uses the noted press, as Scroll_Down is what records it; an upward step
    // starts from the current position.
    float from = entries > 0 && pressed >= 0 ? pressed : now;
    // Used up by this click, so a later one without a press does not start from an old position.
    pressed = -1;
    float target = std::clamp(from - entry * float(entries), 0.0f, 1.0f);
    // The list moves only in the direction asked for, never back to undo what holding the arrow
    // already did.
    if (entries > 0 ? now > target : now < target) list->SetVerticalNormalizedPosition(target);
  });
}

// The release that ends Scroll_Down's hold, not a scroll upwards. pressedAt is kept for the
// Step_List of the same click.
void WeaponsHandler::Scroll_Up(Armoury a) { this->*ScreenOf(a).mouseDown = false; }

int WeaponsHandler::BackTarget(int selectedMode) {
  for (const BackRoad& r : kBackRoads)
    if (r.selectedMode == selectedMode) return r.levelSelection;
  return -1;
}

void WeaponsHandler::Set_BackBtn_Status(int selectedMode) {
  eng::CatchAll([&] {
    int target = BackTarget(selectedMode);
    if (target < 0) return;
    for (auto& b : btnBack) menuHandler->SetBackTarget(*b, target);
  });
}

void WeaponsHandler::Click() {
  // Has its own CatchAll because Scroll_Down calls Click outside any other.
  eng::CatchAll([&] { btnSound->Play(); });
}
