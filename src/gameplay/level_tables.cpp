/*
 * Turns a level's countdown setting into minutes and seconds; an empty result tells the caller to
 * leave its timer alone.
 */
#include "gameplay/level_tables.h"

#include "platform/core/errors.h"

std::optional<eng::Vec2> Countdown::Resolve(const std::vector<eng::Vec2>& presets) const {
  switch (kind) {
    case None:
      return std::nullopt;
    case Preset:
      return eng::At(presets, preset);
    case Fixed:
      return eng::Vec2{minutes, seconds};
    case MinutesWithPresetSeconds:
      return eng::Vec2{minutes, eng::At(presets, preset).y};
  }
  return std::nullopt;
}
