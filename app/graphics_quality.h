#pragma once
// The 3-D view's quality level in the window: the player's stored choice, followed every frame
// so the settings panel's change shows at once. With none stored, the first real-time session
// draws at high for a short while, times its frames and stores the level this machine keeps up
// with.
#include <chrono>

#include "platform/visual/quality.h"

namespace eng {
class Renderer;
}

namespace app {

class GraphicsQuality {
 public:
  // measure: frames run on the wall clock, so their times say what the machine can do.
  void Start(eng::Renderer& renderer, bool measure);
  // Once a frame, before it is drawn; FrameDone after it is shown (before any pacing sleep,
  // which is no part of the machine's work).
  void Apply(eng::Renderer& renderer);
  void FrameDone();

  // Frames left out while shaders and meshes are first made, and frames then timed.
  static constexpr int kWarmFrames = 30, kTimedFrames = 90;

 private:
  bool measuring_ = false;
  int frames_ = 0;
  double timedMs_ = 0;
  std::chrono::steady_clock::time_point start_{};
};

}  // namespace app
