/*
 * Draws from one shared generator with a fixed default seed, so the same seed and the same order
 * of calls give the same values.
 */
#include "platform/core/random.h"

#include <cmath>
#include <random>

namespace eng {
namespace {
std::mt19937_64& Source() {
  static std::mt19937_64 rng(20261223);
  return rng;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Source().seed(seed); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  return std::uniform_int_distribution<int>(min, maxExclusive - 1)(Source());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // The distribution leaves out its upper bound, so the bound moves up one float to let max itself
  // come out.
  return std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1))(Source());
}

float Random::Value() { return Range(0.0f, 1.0f); }

Vec3 Random::InsideUnitSphere() {
  // Points outside the sphere are redrawn, which keeps the density even; the number of draws used
  // therefore varies per call.
  for (;;) {
    Vec3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1) return v;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    Vec2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1) return v;
  }
}

}  // namespace eng
