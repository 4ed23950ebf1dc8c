/*
 * Runs the two skin screens, one for sniper rifles and one for the other guns, through shared
 * methods that take the armoury and find its fields in a table of member pointers. Skin_Status
 * fills the list for the gun in use and then selects that gun's current skin. Selecting shows a
 * skin and either puts it in use or offers it for sale, and records it in the screen's
 * tempSelected field. Buying acts on that recorded skin, and a successful purchase fills the list
 * again.
 */
#include "arsenal/weapon_customize_handler.h"

#include "arsenal/coin_purchase.h"
#include "arsenal/gun_stand.h"
#include "arsenal/persistable_so.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/transform.h"
#include "platform/storage/save_status.h"

// What tells the sniper twin from the other-gun twin.
struct WeaponCustomizeHandler::Screen {
  std::vector<eng::Ref<eng::GameObject>> WeaponCustomizeHandler::*skins;
  eng::Ref<eng::Image> WeaponCustomizeHandler::*image;
  WeaponsData* WeaponCustomizeHandler::*data;
  WeaponsTexture* WeaponCustomizeHandler::*textures;
  eng::Ref<eng::GameObject> WeaponCustomizeHandler::*btnNext;
  eng::Ref<eng::GameObject> WeaponCustomizeHandler::*btnBuy;
  // The skin last selected, locked or not; it carries the choice from Select_Skin to Buy_Skin.
  int WeaponCustomizeHandler::*tempSelected;
  bool dressesModel;  // the rifle's material wears the skin shown
};

namespace {

using W = WeaponCustomizeHandler;
// Indexed by the numeric value of Armoury, so the rows must stay in the order of that enum. A new
// per-screen field needs a member in Screen and an entry in both rows.
constexpr W::Screen kScreens[2] = {
    {&W::sniperGuns, &W::gunMainSniper, &W::sniperGunsData, &W::sniperTextures, &W::btnNextSniper,
     &W::btnBuySniperSkin, &W::tempSelectedSniper_Skin, true},
    {&W::otherGuns, &W::gunMainOther, &W::otherGunsData, &W::otherGunTextures, &W::btnNextOtherGun,
     &W::btnBuyOtherSkin, &W::tempSelectedOther_Skin, false},
};

// The text is found by position, as the first child of the button's second child, so reordering
// those children in the scene breaks the lookup.
eng::Text& PriceText(eng::GameObject& btnBuy) {
  return eng::Need(btnBuy.transform().GetChild(1).GetChild(0).gameObject()->GetComponent<eng::Text>(),
                   "price text");
}

}  // namespace

const W::Screen& W::ScreenOf(Armoury a) { return kScreens[int(a)]; }

WeaponCustomizeHandler::WeaponCustomizeHandler() {
  ExposeOperation("Sniper_Skin_Status", &WeaponCustomizeHandler::Sniper_Skin_Status);
  ExposeOperation("OtherGun_Skin_Status", &WeaponCustomizeHandler::OtherGun_Skin_Status);
  ExposeOperation("Select_Sniper_Skin", &WeaponCustomizeHandler::Select_Sniper_Skin);
  ExposeOperation("Select_OtherGun_Skin", &WeaponCustomizeHandler::Select_OtherGun_Skin);
  ExposeOperation("Set_Sniper_Skins", &WeaponCustomizeHandler::Set_Sniper_Skins);
  ExposeOperation("Set_OtherGun_Skins", &WeaponCustomizeHandler::Set_OtherGun_Skins);
  ExposeOperation("Buy_Sniper_Skin", &WeaponCustomizeHandler::Buy_Sniper_Skin);
  ExposeOperation("Buy_Other_Gun_Skin", &WeaponCustomizeHandler::Buy_Other_Gun_Skin);
  ExposeOperation("Set_Sniper_btnNext", &WeaponCustomizeHandler::Set_Sniper_btnNext);
  ExposeOperation("Set_OtherGun_btnNext", &WeaponCustomizeHandler::Set_OtherGun_btnNext);
}

// The weapons data and texture pointers are not among these fields. The methods reach them through
// eng::Need, except SkinTexture, which answers nullptr when there are no textures.
void WeaponCustomizeHandler::VisitFields(eng::FieldVisitor& v) {
  v.Visit("sniperGuns", sniperGuns);
  v.Visit("otherGuns", otherGuns);
  v.Visit("gunMainSniper", gunMainSniper);
  v.Visit("gunMainOther", gunMainOther);
  v.Visit("btnNextSniper", btnNextSniper);
  v.Visit("btnNextOtherGun", btnNextOtherGun);
  v.Visit("btnBack", btnBack);
  v.Visit("btnBuySniperSkin", btnBuySniperSkin);
  v.Visit("btnBuyOtherSkin", btnBuyOtherSkin);
  v.Visit("tempSelectedSniper_Skin", tempSelectedSniper_Skin);
  v.Visit("tempSelectedOther_Skin", tempSelectedOther_Skin);
  v.Visit("saveDataBase", saveDataBase);
  v.Visit("menuHandler", menuHandler);
  v.Visit("btnSound", btnSound);
  v.Visit("gunStand", gunStand);
}

void WeaponCustomizeHandler::OnStart() {
  eng::CatchAll([&] {
    // Found on the own object, unless the scene set them.
    if (!saveDataBase) saveDataBase = gameObject()->GetComponent<PersistableSO>();
    if (!menuHandler) menuHandler = gameObject()->GetComponent<ArsenalMenu>();
    if (!btnSound) btnSound = gameObject()->GetComponent<eng::AudioSource>();
    // Filling a screen leads through Select_Skin to Click, which plays btnSound, so the components
    // are looked up first.
    Sniper_Skin_Status();
    OtherGun_Skin_Status();
  });
}

// Reads the lock state afresh on each call, which is how a lock mark disappears after a purchase.
// With five entries and a gun of three skins, entries 0 to 2 are filled and 3 and 4 are hidden.
void WeaponCustomizeHandler::Skin_Status(Armoury a) {
  eng::CatchAll([&] {
    const Screen& s = ScreenOf(a);
    WeaponsData& data = eng::Need(this->*s.data, "weapons data");
    const WeaponsTexture& textures = eng::Need(this->*s.textures, "weapons textures");
    int gun = data.Selected_Gun();
    const WeaponsData::Weapons& g = eng::At(data.weaponData, gun);
    auto& entries = this->*s.skins;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      // The list is as long as the gun with the most skins; the others leave entries unused.
      bool exists = k < g.skins.size();
      entries[k]->SetActive(exists);
      if (!exists) continue;
      // An entry's children are addressed by position: child 0 is visible while the skin is locked
      // and child 2 holds the picture. Their order in the scene must match.
      entries[k]->transform().GetChild(0).gameObject()->SetActive(g.skins[k].isLocked);
      eng::Need(entries[k]->transform().GetChild(2).gameObject()->GetComponent<eng::Image>(), "skin picture")
          .sprite = textures.GetTexture(gun, int(k))->name;
    }
    // Ends on the skin in use, even if a locked one was on view before, so the picture, the
    // buttons and tempSelected agree with the list just filled.
    Select_Skin(a, data.Selected_Skin());
  });
}

// Changes what is shown, not what is owned or in use, so a locked skin can be tried on before it
// is bought.
void WeaponCustomizeHandler::Set_Skins(Armoury a, int i) {
  const Screen& s = ScreenOf(a);
  WeaponsData& data = eng::Need(this->*s.data, "weapons data");
  WeaponsTexture& textures = eng::Need(this->*s.textures, "weapons textures");
  int gun = data.Selected_Gun();
  (this->*s.image)->sprite = textures.GetTexture(gun, i)->name;
  if (s.dressesModel) textures.SetMaterial(gun, i);
  // The skin screens are the stand's screens 2 and 3, after the two selection screens.
  if (gunStand) gunStand->Show(2 + int(a), WeaponsHandler::GunNumber(a, gun), SkinTexture(a, gun, i));
}

void WeaponCustomizeHandler::Select_Skin(Armoury a, int i) {
  eng::CatchAll([&] {
    const Screen& s = ScreenOf(a);
    Set_Skins(a, i);
    // Stored after the skin is shown, so a throw in Set_Skins leaves the earlier choice standing.
    // A locked skin is stored too, because that is the one Buy_Skin needs.
    this->*s.tempSelected = i;
    WeaponsData& data = eng::Need(this->*s.data, "weapons data");
    // A locked skin leaves the inventory untouched and takes the next button away, so the player
    // has to buy it or pick an owned one to go on.
    if (data.IsSkinLocked(i)) {
      (this->*s.btnBuy)->SetActive(true);
      Set_Skin_Prices(PriceText(*(this->*s.btnBuy)), a, i);
      Set_btnNext(a, false);
    } else {
      // No save is made here; the choice reaches the disk with the next save of the PersistableSO.
      data.Use_Skin(i);
      Set_btnNext(a, true);
      (this->*s.btnBuy)->SetActive(false);
    }
    Click();
  });
}

void WeaponCustomizeHandler::Buy_Skin(Armoury a) {
  eng::CatchAll([&] {
    const Screen& s = ScreenOf(a);
    WeaponsData& data = eng::Need(this->*s.data, "weapons data");
    int skin = this->*s.tempSelected;
    std::string why;
    // The price may equal the coins held: 300 coins can pay for a skin of 300, while 299 give
    // NotEnoughCoins and nothing is taken. A second press after a purchase finds the skin unlocked
    // and fails without charging again.
    switch (BuyWithCoins(*saveDataBase, data, data.Selected_Gun(), skin, data.Get_Skin_Price(skin), &why)) {
      case PurchaseResult::NotEnoughCoins:
        menuHandler->ShowNotEnoughCoins();
        break;
      case PurchaseResult::Bought:
        // The new skin is now the one in use, so refilling the list selects it, which hides the
        // buy button and brings the next button back.
        Skin_Status(a);
        menuHandler->Set_Coins();
        break;
      case PurchaseResult::Failed:
        // The reason stays empty when the skin is already owned or does not exist, and then no
        // message appears.
        if (!why.empty()) engine().Service<eng::SaveStatus>().Flash(why);
        break;
    }
    Click();
  });
}

// Uses the same Get_Skin_Price as Buy_Skin, so the amount on the button is the amount charged.
void WeaponCustomizeHandler::Set_Skin_Prices(eng::Text& price, Armoury a, int index) {
  price.text = std::to_string(eng::Need(this->*ScreenOf(a).data, "weapons data").Get_Skin_Price(index));
}

void WeaponCustomizeHandler::Set_btnNext(Armoury a, bool status) {
  (this->*ScreenOf(a).btnNext)->SetActive(status);
}

// An index out of range gives nullptr, which the stand takes as the model's own texture. The
// pointer is borrowed from the skin's shared_ptr, so it is valid while that entry keeps its
// texture.
const PatternTexture* WeaponCustomizeHandler::SkinTexture(Armoury a, int gun, int skin) const {
  const WeaponsTexture* t = this->*ScreenOf(a).textures;
  if (!t || gun < 0 || std::size_t(gun) >= t->weapons.size()) return nullptr;
  const auto& skins = t->weapons[std::size_t(gun)].skins;
  if (skin < 0 || std::size_t(skin) >= skins.size()) return nullptr;
  return skins[std::size_t(skin)].gunTexture.get();
}

// Has its own CatchAll, so an error thrown by the sound ends here and does not cut short the
// caller's remaining steps.
void WeaponCustomizeHandler::Click() {
  eng::CatchAll([&] { btnSound->Play(); });
}
