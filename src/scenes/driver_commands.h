#pragma once
// The game's own driver commands on top of the engine's: `state` with the hunt's progress,
// the creatures, the player and the gun in hand, and `aim` at a creature's body.
#include "platform/driver/driver.h"

namespace game {

// Adds the engine's world commands and the game's.
void AddDriverCommands(eng::Driver& driver);

}  // namespace game
