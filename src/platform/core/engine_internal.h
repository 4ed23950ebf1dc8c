// What the engine's own files share and nobody else sees.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/engine.h"

namespace eng {

// Two times closer than this are the same moment (float sums of frame times drift).
constexpr double kTimeEpsilon = 1e-9;

struct Engine::RoutineSlot {
  Component* owner;
  std::shared_ptr<Liveness> life;
  Routine::Handle handle;
  std::uint64_t id;
  double wakeAt = 0;
  long suspendedFrame = 0;
  bool stopped = false;
  bool finished = false;
  bool running = false;
};

}  // namespace eng
