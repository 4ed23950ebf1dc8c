#pragma once
// The engine's clocks. Game time is scaled by timeScale and stops at 0; real time is not.
// Both stand still while the clocks are held (the app in the background, a full-screen advert
// over the game); the device's own time runs on for what lives outside the game (the ad and
// analytics SDKs, the device clock, the driver's waits).

namespace eng {

struct TimeInfo {
  double time = 0;               // game seconds since start
  double deltaTime = 0;          // game seconds of this frame (fixed step inside fixed updates)
  double unscaledTime = 0;       // real seconds since start
  double unscaledDeltaTime = 0;  // real seconds of this frame
  double deviceTime = 0;         // real seconds since start, held or not
  double deviceDeltaTime = 0;    // real seconds of this frame, held or not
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
