#pragma once
// The level set-up's per-level numbers, as the level files give them: each level's countdown,
// the jeep's first halt and the guided levels' HUD.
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

// One level's set-up, read by LevelManager when the level starts.
struct LevelPlan {
  Countdown countdown;
  int stoppingPoint = 0;          // jeep levels: JeepAi.stoppingPoint (the halt is route point - 1)
  bool guidedHud = false;         // the first guided level: pause, timer, health and count hidden
  bool movementTutorial = false;  // the movement tutorial: drag first, then run, then the rest
};
