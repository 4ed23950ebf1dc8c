#pragma once
// The engine's clocks. Game time is scaled by timeScale and stops at 0; real time is not.

namespace eng {

struct TimeInfo {
  double time = 0;               // game seconds since start
  double deltaTime = 0;          // game seconds of this frame (fixed step inside fixed updates)
  double unscaledTime = 0;       // real seconds since start
  double unscaledDeltaTime = 0;  // real seconds of this frame
  double fixedDeltaTime = 0.02;  // physics step, game seconds
  double fixedTime = 0;          // game time of the last fixed step
  double timeScale = 1;
  double maximumDeltaTime = 1.0 / 3.0;  // longest game step one frame may take
  long frameCount = 0;
  double realtimeSinceStartup() const { return unscaledTime; }
};

// The current engine's clocks.
TimeInfo& Time();

}  // namespace eng
