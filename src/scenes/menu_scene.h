#pragma once
// The menu scenes "Menu" and "Menu 1GB" (lighter, for low-memory devices: no 3D backdrop, no
// level outline, no onboarding objects): the main menu, modes, level lists, weapon panels,
// settings, store, quit, popups and the loading panel that opens the chosen level.
#include "platform/core/engine.h"
#include "state/game_modes.h"

namespace game {

// Names of the level buttons: campaignLevels_0 is Campaign level 1.
const char* LevelListName(Mode mode);

void BuildMenuScene(eng::Engine& engine);
void BuildMenu1GBScene(eng::Engine& engine);

}  // namespace game
