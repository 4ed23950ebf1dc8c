#pragma once
// The gameplay HUD's warnings and notes built beside the main HUD: where the hunters are, the
// first bite's flash, and the objective line at the start.
#include "platform/core/engine.h"

namespace hud_extras {

// A canvas under `parent` with the attack markers and the edge flash, and its AttackWarning.
eng::GameObject* BuildAttackWarning(eng::Engine& e, eng::GameObject* parent);
// The objective line under the countdown, on the HUD canvas, with its ObjectiveLine.
eng::GameObject* BuildObjectiveLine(eng::Engine& e, eng::GameObject* hud);
// A dark rounded backing of `size` centred at `offset` under `parent`, drawn behind its later
// children: white text stays readable on snow and sky.
eng::GameObject* Backing(eng::Engine& e, eng::GameObject* parent, eng::Vec2 offset, eng::Vec2 size);

}  // namespace hud_extras
