#include "frontend/gun_screen_memory.h"

#include "state/progress_store.h"

namespace gun_screens {

namespace {

constexpr int kFirstSniperGun = 6;  // "Gun" 0 to 5: the other guns; from 6 on: the rifles

}  // namespace

Selected_Menu ScreenFor(Mode m, int level) {
  int gun = store::Get(keys::LastHuntGun, -1);
  if (gun < 0 && m == Mode::Adventure && level == 1) gun = 0;
  return gun >= 0 && gun < kFirstSniperGun ? Selected_Menu::WeaponSelectionOther
                                           : Selected_Menu::WeaponSelectionSniper;
}

void RememberHuntGun() { store::Set(keys::LastHuntGun, store::Get(keys::Gun, 0)); }

}  // namespace gun_screens
