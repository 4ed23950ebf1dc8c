#pragma once
// The player's window settings (full screen, frame-rate cap), read every frame so a change in
// the settings panel shows at once, and F11 remembered as the player's choice.
#include <chrono>

namespace eng {
class GameWindow;
}

namespace app {

class PlayerWindow {
 public:
  // Before the first frame: a stored full-screen choice applies at start.
  void Start(eng::GameWindow& window);
  // After the frame's events: follows the setting, and stores what F11 did.
  void Apply(eng::GameWindow& window);
  // After Present: waits out the rest of the frame under the cap (none when 0).
  void Pace();
  // Frames per second the cap allows, 0 for none.
  static int Cap();

 private:
  int storedFullscreen_ = 0;
  bool windowFullscreen_ = false;
  std::chrono::steady_clock::time_point frameStart_ = std::chrono::steady_clock::now();
};

}  // namespace app
