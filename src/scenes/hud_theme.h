#pragma once
// The shooting HUD in the game's theme: its counters and captions on rounded cards, the
// on-screen controls round, with the drawn icons of the kill counter and of the controls.
#include "platform/core/engine.h"

namespace hud_theme {

// Dresses the HUD that was built under `hudCanvas`; parts a level does not have are skipped.
void Dress(eng::Engine& e, eng::GameObject* hudCanvas);

}  // namespace hud_theme
