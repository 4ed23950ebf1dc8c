#pragma once
// "GameCompleteScene": the result screen with its completion, game-over, loading and
// extra-reward panels, the coin counter, the star panel and the buttons.
#include "platform/core/engine.h"

namespace game {

void BuildGameCompleteScene(eng::Engine& engine);

}  // namespace game
