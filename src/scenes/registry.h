#pragma once
// Every scene of the game, at its build index.
#include "platform/core/scene.h"

namespace game {

void RegisterScenes(eng::SceneRegistry& scenes);

}  // namespace game
