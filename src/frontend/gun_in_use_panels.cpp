/*
 * Fills the two weapon panels and points their back buttons at the level list of the current mode.
 * MenuHandler reaches it through the WeaponScreens interface: on opening a weapon panel it calls
 * the status method of that panel, then Set_BackBtn_Status with its selected mode. Both status
 * methods go through ShowGunInUse and write the same key, so the panel opened last decides the
 * stored gun.
 */
#include "frontend/gun_in_use_panels.h"

#include "frontend/open_menu.h"
#include "platform/core/errors.h"
#include "state/progress_store.h"

GunInUsePanels::GunInUsePanels() {
  ExposeOperation("Sniper_Gun_Status", &GunInUsePanels::Sniper_Gun_Status);
  ExposeOperation("Other_Guns_Status", &GunInUsePanels::Other_Guns_Status);
  ExposeOperation("Set_BackBtn_Status", &GunInUsePanels::Set_BackBtn_Status);
}

void GunInUsePanels::VisitFields(eng::FieldVisitor& v) {
  v.Visit("sniperGunName", sniperGunName);
  v.Visit("otherGunName", otherGunName);
  v.Visit("btnBack", btnBack);
}

namespace {
// Shows and writes the gun in use; sniper rifles are numbered after the six other guns.
void ShowGunInUse(WeaponsData* data, eng::Ref<eng::Text>& name, int numberOffset) {
  WeaponsData& d = eng::Need(data, "weapons data");
  int gun = d.Selected_Gun();
  if (name)
    if (const auto* w = d.Gun(gun)) name->text = w->name;
  // Written even when the label or the gun's entry is missing. Selected gun 2 is stored as 8 for a
  // sniper rifle (2 + 6) and as 2 for another gun.
  store::Set(keys::Gun, gun + numberOffset);
}
}  // namespace

void GunInUsePanels::Sniper_Gun_Status() {
  eng::CatchAll([&] { ShowGunInUse(sniperGunsData, sniperGunName, 6); });
}

void GunInUsePanels::Other_Guns_Status() {
  eng::CatchAll([&] { ShowGunInUse(otherGunsData, otherGunName, 0); });
}

void GunInUsePanels::Set_BackBtn_Status(int selectedMode) {
  eng::CatchAll([&] {
    // Has no value until a case sets it; the default case returns before the loop can read it.
    Selected_Menu target;
    switch (Selected_Mode(selectedMode)) {
      case Selected_Mode::Campaign:
        target = Selected_Menu::LevelSelectionCompaign;
        break;
      case Selected_Mode::Adventure:
        target = Selected_Menu::LevelSelectionAdventure;
        break;
      case Selected_Mode::TrophyHunt:
        target = Selected_Menu::LevelSelectionTrophyHunt;
        break;
      case Selected_Mode::Safari:
        target = Selected_Menu::LevelSelectionSafari;
        break;
      case Selected_Mode::AnimalHunt:
        target = Selected_Menu::levelSelectionAnimalHunt;
        break;
      default:
        return;  // the other modes keep the target they had
    }
    for (auto& b : btnBack) eng::Need(b->GetComponent<OpenMenu>(), "OpenMenu").openMenu = target;
  });
}
