/*
 * Turns an effect's name, age and seed into a list of sprites. A ParticleEffect stores just its
 * start time; age, looping and playing are worked out from the game clock when asked.
 * EvaluateEffect keeps no state and takes its variation from hashed noise, so the same arguments
 * give the same sprites.
 */
#include "platform/visual/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/engine.h"

namespace eng {

namespace {

float R(int i, int k, int seed) { return EffectNoise(i, k, seed); }

// A direction in a cone around +Z.
Vec3 Spray(int i, int seed, float spread) {
  // spread is a disc's radius at z = 1, the tangent of the cone's half-angle: 1.1 gives about 48
  // degrees. The square root spreads directions evenly over the disc; without it they would crowd
  // the axis. Callers use noise properties from 3 up, since 1 and 2 are taken here.
  float a = R(i, 1, seed) * 6.2831853f, r = spread * std::sqrt(R(i, 2, seed));
  return glm::normalize(Vec3(std::cos(a) * r, std::sin(a) * r, 1));
}

}  // namespace

float EffectNoise(int i, int k, int seed) {
  std::uint32_t h = std::uint32_t(i) * 2654435761u ^ (std::uint32_t(k) * 40503u + std::uint32_t(seed) * 97u);
  h = (h ^ (h >> 15)) * 2246822519u;
  h ^= h >> 13;
  return float(h & 0xffff) / 65535.f;
}

void ParticleEffect::Play() { start_ = Time().time; }
void ParticleEffect::Stop() { start_ = -1; }

// duration moves the loop point and the end of playing(); EvaluateEffect still times its sprites
// by EffectLength.
float ParticleEffect::length() const { return duration > 0 ? duration : EffectLength(effect); }

float ParticleEffect::age() const {
  if (start_ < 0) return -1;
  float a = float(Time().time - start_);
  float len = length();
  if (loop && len > 0) return std::fmod(a, len);
  return a;
}

bool ParticleEffect::playing() const {
  float a = age();
  // A one-shot's age keeps growing past its length, so its end is tested here.
  return a >= 0 && (loop || a <= length());
}

float EffectLength(const std::string& e) {
  if (e == "muzzle_flash") return 0.1f;
  if (e == "blood") return 0.9f;
  if (e == "impact") return 0.7f;
  if (e == "sparks") return 0.4f;
  if (e == "dust") return 1.5f;
  if (e == "smoke") return 2.5f;
  return 1;
}

void EvaluateEffect(const std::string& e, float age, int seed, float size, std::vector<Particle>& out) {
  float len = EffectLength(e);
  // Sprites are appended to out, which is not cleared here.
  if (age < 0 || age > len) return;
  float u = age / len;
  const Vec3 g{0, -9.81f, 0};
  if (e == "muzzle_flash") {
    // Full bright for the first frames, then a quick fall; a wide core at the muzzle, a
    // tongue of fire along the barrel and sparks thrown forward.
    float fade = u < 0.35f ? 1 : 1 - (u - 0.35f) / 0.65f;
    float grow = 0.75f + 0.25f * std::min(1.f, u * 4);
    out.push_back({{0, 0, 0.05f * size}, 0.3f * size * grow, {1, 0.92f, 0.65f, fade}, true});
    out.push_back({{0, 0, 0.08f * size}, 0.6f * size * grow, {1, 0.5f, 0.12f, 0.35f * fade}, true});
    for (int k = 1; k <= 3; ++k)
      out.push_back({{0, 0, (0.12f + 0.14f * float(k)) * size * grow},
                     (0.36f - 0.07f * float(k)) * size,
                     {1, 0.8f - 0.1f * float(k), 0.35f, fade * (1.f - 0.15f * float(k))},
                     true});
    for (int i = 0; i < 5; ++i) {
      Vec3 d = Spray(i, seed, 1.1f);
      out.push_back({d * ((0.15f + 0.35f * u) * size), 0.12f * size, {1, 0.85f, 0.5f, fade * 0.8f}, true});
    }
    return;
  }
  if (e == "blood") {
    // A mist puff and droplets thrown out of the wound, falling.
    float puff = 1 - u;
    out.push_back(
        {{0, 0, 0.15f * size}, (0.25f + 0.5f * u) * size, {0.55f, 0.02f, 0.02f, 0.7f * puff}, false});
    for (int i = 0; i < 18; ++i) {
      Vec3 v = Spray(i, seed, 1.4f) * (2.5f + 2.5f * R(i, 3, seed)) * size;
      // Gravity is scaled like the velocity, so the whole arc grows with size.
      Vec3 p = v * age + 0.5f * g * age * age * size;
      float s = (0.05f + 0.07f * R(i, 4, seed)) * size * (1 - 0.6f * u);
      out.push_back({p, s, {0.5f + 0.2f * R(i, 5, seed), 0.0f, 0.02f, 1 - u * u}, false});
    }
    return;
  }
  if (e == "impact" || e == "sparks") {
    bool dust = e == "impact";
    if (dust)
      for (int i = 0; i < 6; ++i) {
        // The offset of 50 gives the dust other noise than sparks 0 to 9.
        Vec3 d = Spray(i + 50, seed, 1.2f);
        Vec3 p = d * (0.6f * std::sqrt(u)) * size;
        out.push_back({p, (0.15f + 0.35f * u) * size, {0.55f, 0.5f, 0.42f, 0.6f * (1 - u)}, false});
      }
    // Sparks burn out in 0.35 s, half of an impact's 0.7 s.
    float su = age / 0.35f;
    if (su <= 1)
      for (int i = 0; i < 10; ++i) {
        Vec3 v = Spray(i, seed, 1.6f) * (5.f + 5.f * R(i, 6, seed)) * size;
        Vec3 p = v * age + 0.5f * g * age * age;
        out.push_back({p, 0.04f * size, {1, 0.8f, 0.35f, 1 - su}, true});
      }
    return;
  }
  // Dust and smoke: slow rising puffs.
  bool smoke = e == "smoke";
  for (int i = 0; i < 8; ++i) {
    // Puff 0 starts at once so that something shows at age 0; the others wait up to 0.3 of the
    // length. k covers the time left, so the puffs fade out together: smoke delayed 0.5 s has k =
    // 0.5 at age 1.5.
    float delay = i == 0 ? 0.f : R(i, 7, seed) * 0.3f * len;
    float a = age - delay;
    if (a < 0) continue;
    float k = a / (len - delay);
    Vec3 d = Spray(i, seed, 2.0f);
    Vec3 p = Vec3(d.x, smoke ? 0 : d.y * 0.3f, d.z * 0.3f) * (0.8f * k) * size +
             Vec3(0, (smoke ? 2.f : 0.4f) * k, 0) * size;
    Vec4 c = smoke ? Vec4(0.35f, 0.35f, 0.35f, 0.55f * (1 - k)) : Vec4(0.6f, 0.52f, 0.4f, 0.5f * (1 - k));
    out.push_back({p, (0.3f + 0.9f * k) * size, c, false});
  }
}

}  // namespace eng
