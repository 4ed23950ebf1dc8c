#pragma once
// Which weapon screen a level list's NEXT opens. The gun last taken into a hunt is found again
// on its own screen (a player who hunted with the AK-47 is not handed the M24 next time); with
// no hunt yet, the first Adventure level, a walking level, opens on the guns that can walk.
#include "frontend/menu_states.h"
#include "state/game_modes.h"

namespace gun_screens {

Selected_Menu ScreenFor(Mode m, int level);
// On HUNT: the gun the player leaves the weapon screen with.
void RememberHuntGun();

}  // namespace gun_screens
