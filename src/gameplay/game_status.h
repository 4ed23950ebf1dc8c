#pragma once
// Which panel the result screen opens. The gameplay scene sets it before it loads the result
// scene, so it lives apart from the result screen's controller.
#include "platform/core/fields.h"

enum class GameStatus { gameComplete = 0, gameOver = 1, loading = 2, gotReward = 3 };

// Why a level was lost, for the GAME OVER screen to say; None when nothing told it.
enum class GameOverReason { None = 0, TimeUp = 1, Bitten = 2, Escaped = 3 };

// GameCompleteManager.state: a static that outlives the gameplay scene.
struct GameCompleteState {
  static inline GameStatus state = GameStatus::gameComplete;
  static inline GameOverReason reason = GameOverReason::None;
};

ENG_RESET_WITH_ENGINE(GameCompleteState, state, GameStatus::gameComplete);
ENG_RESET_WITH_ENGINE(GameCompleteState, reason, GameOverReason::None);
