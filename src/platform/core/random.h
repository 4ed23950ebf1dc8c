#pragma once
// The game's one random source. Seeded from --seed so that a headless run can be repeated.
#include <cstdint>

#include "platform/core/math.h"

namespace eng {

struct Random {
  static void Seed(std::uint64_t seed);
  // Integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Float in [min, max].
  static float Range(float min, float max);
  // Float in [0, 1].
  static float Value();
  static Vec3 InsideUnitSphere();
  static Vec2 InsideUnitCircle();
};

}  // namespace eng
