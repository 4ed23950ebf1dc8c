#pragma once
// Which panel the result screen opens. The gameplay scene sets it before it loads the result
// scene, so it lives apart from the result screen's controller.
#include "platform/core/fields.h"

enum class GameStatus { gameComplete = 0, gameOver = 1, loading = 2, gotReward = 3 };

// GameCompleteManager.state: a static that outlives the gameplay scene.
struct GameCompleteState {
  static inline GameStatus state = GameStatus::gameComplete;
};

ENG_RESET_WITH_ENGINE(GameCompleteState, state, GameStatus::gameComplete);
