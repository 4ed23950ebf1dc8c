#pragma once
// A hidden 1280x720 window without vsync for the benchmarks that time drawing, on the offscreen
// driver where there is no display and with silent audio. Says why on standard error when no
// window opens.
#include <cstdio>
#include <cstdlib>

#include "platform/render/window.h"

inline bool OpenBenchWindow(eng::GameWindow& window, const char* bench) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  o.vsync = false;
  if (window.Open(o)) return true;
  std::fprintf(stderr, "%s: %s\n", bench, window.error().c_str());
  return false;
}
