#pragma once
// The level set-up's per-level numbers: each level's countdown and the jeep's first halt.
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "state/game_modes.h"

// A level's countdown: a preset of the scene's `timer` list, fixed minutes and seconds, or
// none (Campaign level 1, and the daily missions whose tracker sets it).
struct Countdown {
  enum Kind { None, Preset, Fixed, MinutesWithPresetSeconds } kind = None;
  int preset = 0;
  float minutes = 0;
  float seconds = 0;

  // Minutes and seconds to write, or nothing; throws IndexOutOfRange for a missing preset.
  std::optional<eng::Vec2> Resolve(const std::vector<eng::Vec2>& presets) const;
};

Countdown CountdownFor(Mode mode, int level);

// The jeep's first `stoppingPoint` on Safari and Safari Escape levels (it halts at route point
// stoppingPoint - 1); 0 for other modes.
int JeepStoppingPoint(Mode mode, int level);
