/*
 * Records shot marks and bursts in two fixed rings and works out their look from their age.
 * AddDecal and AddBurst only store a start time and the inputs; no step moves anything between
 * frames. DecalAlpha and BurstSprites compute the state afresh from game time on each call, so
 * they can be called any number of times without changing the component.
 */
#include "platform/visual/impact_marks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace eng {

namespace {

// Sprites are rebuilt on each call, so the same i, k and seed must give the same number or they
// would jump about. Each property uses its own k to vary apart from the others.
float Hash(int i, int k, int seed) { return EffectNoise(i, k, seed); }

// Two axes across a normal.
void Across(const Vec3& n, Vec3& a, Vec3& b) {
  // A normal close to vertical would make the cross product with Y nearly zero, so X takes over
  // there. The normal must have unit length for b to have it too.
  Vec3 up = std::fabs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  a = glm::normalize(glm::cross(up, n));
  b = glm::cross(n, a);
}

}  // namespace

void ImpactMarks::AddDecal(const Vec3& at, const Vec3& normal, float size, const Vec4& color) {
  Decal& d = decals_[std::size_t(nextDecal_)];
  // After slot 47 comes slot 0, so a full ring overwrites its oldest mark.
  nextDecal_ = (nextDecal_ + 1) % kDecals;
  float len = glm::length(normal);
  // A normal too short to divide by falls back to straight up.
  d = {at, len > 1e-5f ? normal / len : Vec3(0, 1, 0), size, color, Time().time};
}

void ImpactMarks::AddBurst(const Vec3& at, const Vec3& normal, BurstKind kind, const Vec4& color,
                           float size) {
  Burst& b = bursts_[std::size_t(nextBurst_)];
  nextBurst_ = (nextBurst_ + 1) % kBursts;
  float len = glm::length(normal);
  // The growing serial gives successive bursts different seeds, so they don't look alike.
  b = {at, len > 1e-5f ? normal / len : Vec3(0, 1, 0), color, size, kind, ++serial_, Time().time};
}

void ImpactMarks::Clear() {
  // Fresh entries have born at -1, which the drawing methods treat as unused.
  decals_ = {};
  bursts_ = {};
}

float ImpactMarks::DecalAlpha(const Decal& d) const {
  if (d.born < 0 || decalLife <= 0) return 0;
  float age = float(Time().time - d.born);
  if (age < 0 || age >= decalLife) return 0;
  float fadeFrom = decalLife * (2.f / 3.f);
  // With a life of 12 the fade starts at 8 seconds; at 10 the factor is 0.5, so an alpha of 0.6
  // shows as 0.3.
  float k = age <= fadeFrom ? 1.f : 1.f - (age - fadeFrom) / (decalLife - fadeFrom);
  return d.color.a * k;
}

void ImpactMarks::BurstSprites(const Burst& b, std::vector<Particle>& out) const {
  if (b.born < 0 || burstLife <= 0) return;
  float age = float(Time().time - b.born);
  if (age < 0 || age > burstLife) return;
  float u = age / burstLife;
  Vec3 a, c;
  Across(b.normal, a, c);
  const Vec3 g{0, -9.81f, 0};
  float s = b.size;
  if (b.kind == BurstKind::Spray) {
    // A mist at the wound and droplets thrown back towards the shooter, falling.
    out.push_back({b.position + b.normal * (0.1f * s), (0.3f + 0.6f * u) * s,
                   Vec4(Vec3(b.color), 0.75f * (1 - u)), false});
    for (int i = 0; i < 12; ++i) {
      // The square root keeps droplets from crowding the middle of the cone.
      float ang = Hash(i, 1, b.seed) * 6.2831853f, r = 0.9f * std::sqrt(Hash(i, 2, b.seed));
      Vec3 dir = glm::normalize(b.normal + (a * std::cos(ang) + c * std::sin(ang)) * r);
      Vec3 p = b.position + dir * ((2.f + 2.f * Hash(i, 3, b.seed)) * age * s) + 0.5f * g * age * age;
      float ds = (0.05f + 0.06f * Hash(i, 4, b.seed)) * s * (1 - 0.5f * u);
      out.push_back({p, ds, Vec4(Vec3(b.color) * (0.8f + 0.3f * Hash(i, 5, b.seed)), 1 - u * u), false});
    }
    return;
  }
  if (b.kind == BurstKind::Smoke) {
    // A few soft puffs pushed out of the barrel, slowing, swelling, rising and thinning away.
    const float k = std::sqrt(u), fade = (1 - u) * (1 - u), fadeIn = std::min(1.f, age / 0.04f);
    for (int i = 0; i < 6; ++i) {
      float reach = (0.12f + 0.5f * Hash(i, 11, b.seed)) * k;
      float ang = Hash(i, 12, b.seed) * 6.2831853f, spread = 0.08f * Hash(i, 13, b.seed) * k;
      Vec3 p = b.position + (b.normal * reach + (a * std::cos(ang) + c * std::sin(ang)) * spread) * s +
               Vec3(0, 0.22f * u * s, 0);
      float ps = (0.05f + 0.32f * k * (0.7f + 0.6f * Hash(i, 14, b.seed))) * s;
      float shade = 0.9f + 0.2f * Hash(i, 15, b.seed);
      out.push_back({p, ps, Vec4(Vec3(b.color) * shade, 0.38f * fade * fadeIn), false});
    }
    return;
  }
  // Dust and snow: puffs rolling out from the hit and a few clods or flakes thrown up.
  bool snow = b.kind == BurstKind::Snow;
  for (int i = 0; i < 7; ++i) {
    float ang = Hash(i, 6, b.seed) * 6.2831853f;
    Vec3 side = a * std::cos(ang) + c * std::sin(ang);
    float k = std::sqrt(u);
    Vec3 p = b.position + (side * (0.5f * k) + b.normal * (0.35f * k + 0.15f * Hash(i, 7, b.seed))) * s;
    float ps = (0.35f + 0.9f * k) * s * (snow ? 1.2f : 1.f);
    out.push_back({p, ps, Vec4(Vec3(b.color), 0.85f * (1 - u)), false});
  }
  for (int i = 0; i < 8; ++i) {
    float ang = Hash(i, 8, b.seed) * 6.2831853f, r = 0.7f * Hash(i, 9, b.seed);
    Vec3 dir = glm::normalize(b.normal + (a * std::cos(ang) + c * std::sin(ang)) * r);
    // Size scales the throw but not the fall, which stays at plain gravity.
    Vec3 p = b.position + dir * ((3.f + 2.f * Hash(i, 10, b.seed)) * age * s) + 0.5f * g * age * age;
    Vec4 col = Vec4(Vec3(b.color) * (snow ? 1.f : 0.7f), 1 - u);
    out.push_back({p, (snow ? 0.07f : 0.05f) * s, col, false});
  }
}

}  // namespace eng
