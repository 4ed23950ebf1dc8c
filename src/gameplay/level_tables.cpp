#include "gameplay/level_tables.h"

#include "platform/core/errors.h"

namespace {

Countdown P(int k) { return {Countdown::Preset, k, 0, 0}; }
Countdown F(float m, float s) { return {Countdown::Fixed, 0, m, s}; }

Countdown Campaign(int n) {
  switch (n) {
    case 1:
      return {};
    case 25:
    case 26:
      return F(4, 0);
    case 29:
      return F(3, 30);
    case 30:
      return F(9, 0);
    default:
      return P(n - 1);
  }
}

Countdown Adventure(int n) {
  switch (n) {
    case 3:
      return F(3, 45);
    case 7:
      return F(4, 10);
    case 9:
      return F(4, 30);
    case 10:
      return F(7, 30);
    case 13:
      return F(5, 30);
    case 14:
      return F(7, 30);
    case 15:
      return F(8, 30);
    case 16:
      return P(10);
    case 17:
      return P(11);
    case 18:
      return F(5, 30);
    case 19:
      return F(7, 30);
    case 20:
      return F(8, 30);
    default:
      return P(n - 1);  // 1, 2, 4, 5, 6, 8, 11, 12
  }
}

Countdown TrophyHunt(int n) {
  switch (n) {
    case 8:
      return F(4, 0);
    case 10:
      return F(4, 30);
    case 11:
      return P(0);
    case 12:
      return P(1);
    case 13:
      return P(2);
    case 14:
      return P(3);
    case 15:
      return P(4);
    default:
      return P(n - 1);  // 1 to 7 and 9
  }
}

Countdown Safari(int n) {
  switch (n) {
    case 9:
      return F(3, 0);
    case 10:
    case 11:
      return F(3, 30);
    case 14:
      return F(4, 30);
    case 15:
      return F(3, 45);
    default:
      return P(n - 1);  // 1 to 8, 12 and 13
  }
}

Countdown AnimalHunt(int n) {
  if (n == 7) return F(3, 45);
  if (n >= 18) return {Countdown::MinutesWithPresetSeconds, 1, 5, 0};
  return P(1);
}

constexpr int kSafariStops[15] = {4, 3, 4, 7, 6, 5, 6, 5, 8, 3, 7, 6, 5, 5, 1};

}  // namespace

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

Countdown CountdownFor(Mode mode, int n) {
  switch (mode) {
    case Mode::Campaign:
      return Campaign(n);
    case Mode::Adventure:
      return Adventure(n);
    case Mode::TrophyHunt:
      return TrophyHunt(n);
    case Mode::Safari:
      return Safari(n);
    case Mode::AnimalHunt:
      return AnimalHunt(n);
    case Mode::SafariEscape:
      return P(0);
    case Mode::DailyMission:
    case Mode::DailyMissionMenu:
      return {};
  }
  return {};
}

int JeepStoppingPoint(Mode mode, int n) {
  if (mode == Mode::SafariEscape) return 4;
  if (mode == Mode::Safari) return eng::At(kSafariStops, n - 1);
  return 0;
}
