#pragma once
// What a calendar day or a wheel element pays: coins, and a sniper rifle made the one in use
// (unlocked or not) with one of its skins unlocked and put on. The calendar and the wheel pay
// from tables of these.
#include "arsenal/weapon_customize_handler.h"
#include "arsenal/weapons_data.h"

namespace rewards {

struct Prize {
  int coins = 0;
  int rifle = -1;            // sniper rifle made the one in use; -1 none
  bool unlockRifle = false;  // and unlocked
  int skin = -1;             // skin of that rifle unlocked and put on; -1 none
  bool NeedsInventory() const { return rifle >= 0 || skin >= 0; }
};

// Pays `prize` in memory: "Coins" and the sniper inventory. The caller commits.
void PayPrize(const Prize& prize, WeaponsData* sniper);

// A sniper skin won: unlocked and put on the rifle in use.
void GiveSniperSkin(WeaponsData& sniper, int skin);

// After a prize changed the rifle in use or its skins: the skin screen shows them at once (its
// badges and the skin in use). The prize stands even if the screen cannot refresh; none: nothing.
void ShowSkinsWon(WeaponCustomizeHandler* skinScreen);

}  // namespace rewards
