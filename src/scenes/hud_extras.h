#pragma once
// The gameplay HUD's warnings and notes built beside the main HUD: where the hunters are, the
// first bite's flash, and the objective line at the start.
#include "platform/core/engine.h"

namespace hud_extras {

// A canvas under `parent` with the attack markers and the edge flash, and its AttackWarning.
eng::GameObject* BuildAttackWarning(eng::Engine& e, eng::GameObject* parent);

}  // namespace hud_extras
