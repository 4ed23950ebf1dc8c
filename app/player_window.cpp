#include "player_window.h"

#include <algorithm>
#include <thread>

#include "platform/render/window.h"
#include "state/progress_store.h"

namespace app {

void PlayerWindow::Start(eng::GameWindow& window) {
  storedFullscreen_ = store::Get(keys::Fullscreen, 0);
  if (storedFullscreen_ == 1 && !window.fullscreen()) window.SetFullscreen(true);
  windowFullscreen_ = window.fullscreen();
  frameStart_ = std::chrono::steady_clock::now();
}

void PlayerWindow::Apply(eng::GameWindow& window) {
  int stored = store::Get(keys::Fullscreen, 0);
  if (stored != storedFullscreen_) {
    storedFullscreen_ = stored;
    window.SetFullscreen(stored == 1);
  } else if (window.fullscreen() != windowFullscreen_) {
    // F11: the player's choice for the next run too.
    storedFullscreen_ = window.fullscreen() ? 1 : 0;
    store::Set(keys::Fullscreen, storedFullscreen_);
  }
  windowFullscreen_ = window.fullscreen();
}

int PlayerWindow::Cap() {
  int cap = store::Get(keys::FrameRateCap, 0);
  return cap <= 0 ? 0 : std::clamp(cap, 10, 1000);
}

void PlayerWindow::Pace() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point now = Clock::now();
  if (int cap = Cap()) {
    auto due =
        frameStart_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
    if (now < due) {
      std::this_thread::sleep_until(due);
      frameStart_ = due;  // on the beat, so the rate holds without drift
      return;
    }
  }
  frameStart_ = now;  // late or uncapped: the next frame starts now
}

}  // namespace app
