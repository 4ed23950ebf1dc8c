// Icons of the shooting HUD, drawn into pixels at start-up (there are no image files).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "art/art.h"
#include "platform/core/math.h"
#include "platform/ui/graphic.h"

namespace art {
namespace {

constexpr int kSize = 128;

// Distance from p to the segment ab.
float Segment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
  eng::Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// Paints a sprite from a signed distance (negative inside, in units of the half size) with a
// dark outline so it reads over bright snow and dark forest alike.
void Paint(const char* name, eng::Vec3 fill, const std::function<float(eng::Vec2)>& distance) {
  std::vector<std::uint8_t> px(std::size_t(kSize) * kSize * 4);
  const float pixel = 2.0f / kSize, outline = 0.05f;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      eng::Vec2 p{(float(x) + 0.5f) * pixel - 1, 1 - (float(y) + 0.5f) * pixel};
      float d = distance(p);
      float inside = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
      float edge = std::clamp(0.5f - (d - outline) / pixel, 0.0f, 1.0f);
      eng::Vec3 c = fill * inside;  // the outline is black
      float a = std::max(inside, edge * 0.85f);
      std::uint8_t* o = &px[(std::size_t(y) * kSize + std::size_t(x)) * 4];
      for (int k = 0; k < 3; ++k)
        o[k] = std::uint8_t(std::lround(255 * std::clamp(a > 0 ? c[k] / a : 0, 0.f, 1.f)));
      o[3] = std::uint8_t(std::lround(255 * a));
    }
  eng::SpriteImages::Set(name, kSize, kSize, std::move(px));
}

// A soft round glow: opaque white at the centre, nothing at the rim.
void Glow(const char* name) {
  std::vector<std::uint8_t> px(std::size_t(kSize) * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      eng::Vec2 p{(float(x) + 0.5f) * 2.0f / kSize - 1, (float(y) + 0.5f) * 2.0f / kSize - 1};
      float k = std::clamp(1 - glm::length(p), 0.0f, 1.0f);
      px[(std::size_t(y) * kSize + std::size_t(x)) * 4 + 3] = std::uint8_t(std::lround(255 * k * k));
    }
  eng::SpriteImages::Set(name, kSize, kSize, std::move(px));
}

// Four ticks on the diagonals around an open centre.
float Ticks(eng::Vec2 p, float from, float to, float halfWidth) {
  eng::Vec2 q = glm::abs(p);
  const float s = 0.70710678f;
  return Segment(q, {from * s, from * s}, {to * s, to * s}) - halfWidth;
}

// Signed distance to a five-pointed star (point up), negative inside.
float Star(eng::Vec2 p) {
  eng::Vec2 v[10];
  for (int i = 0; i < 10; ++i) {
    float a = 1.5707963f + float(i) * 0.62831853f, r = i % 2 ? 0.4f : 0.95f;
    v[i] = {r * std::cos(a), r * std::sin(a) - 0.04f};
  }
  float d = 1e9f;
  bool inside = false;
  for (int i = 0, j = 9; i < 10; j = i++) {
    d = std::min(d, Segment(p, v[j], v[i]));
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

}  // namespace

void RegisterHudIcons() {
  if (eng::SpriteImages::Find("hit_body")) return;
  // A body hit: thin white ticks. A weak spot: longer, thicker gold ticks and a centre dot.
  // A kill: a red cross through the centre, the boldest of the three.
  Paint("hit_body", {1, 1, 1}, [](eng::Vec2 p) { return Ticks(p, 0.3f, 0.8f, 0.055f); });
  Paint("hit_weak_spot", {1, 0.78f, 0.15f},
        [](eng::Vec2 p) { return std::min(Ticks(p, 0.25f, 0.9f, 0.08f), glm::length(p) - 0.09f); });
  Paint("hit_kill", {0.95f, 0.12f, 0.08f}, [](eng::Vec2 p) {
    eng::Vec2 q = glm::abs(p);
    return std::min(Segment(q, {0.12f, 0.12f}, {0.72f, 0.72f}) - 0.11f,
                    std::abs(glm::length(p) - 0.86f) - 0.04f);
  });
  Glow("scope_glow");
  // The result screen's stars, tinted by their image: gold when earned, faint while empty.
  Paint("result_star", {1, 1, 1}, Star);
  // A cartridge standing up, for the magazine counter.
  Paint("ammo_round", {0.95f, 0.75f, 0.3f}, [](eng::Vec2 p) {
    float body = std::max(std::abs(p.x) - 0.28f, std::abs(p.y + 0.2f) - 0.6f);
    float tip = glm::length(eng::Vec2(p.x, (p.y - 0.4f) * 0.7f)) - 0.28f;
    return std::min(body, tip);
  });
}

}  // namespace art
