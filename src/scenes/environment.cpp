/*
 * Derives the ground of each scene from a formula and the scene's settings. GroundHeight is the
 * one source: HeightGrid samples it, OnGround lifts points by it, and GroundNavSource takes the
 * sampled heights, so a change to the formula reaches all of them.
 */
#include "scenes/environment.h"

#include <algorithm>
#include <cmath>

namespace environment {

namespace {

const std::array<Settings, 5> kAll = {{
    {"jungle day", 3, Kind::Day, 3.0f, 22.0f, 11, 90, 40},
    {"jungle snow", 4, Kind::Snow, 4.0f, 30.0f, 23, 80, 55},
    {"jungle desert", 5, Kind::Desert, 2.5f, 26.0f, 37, 40, 80},
    {"jungle night", 6, Kind::Night, 3.0f, 22.0f, 51, 90, 40},
    {"Safari Escape", 7, Kind::Savannah, 1.5f, 18.0f, 67, 50, 30},
}};

float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

const std::array<Settings, 5>& All() { return kAll; }

const Settings* Of(std::string_view scene) {
  for (auto& s : kAll)
    if (scene == s.scene) return &s;
  return nullptr;
}

float GroundHeight(const Settings& s, float x, float z) {
  // A few long waves give rolling ground; the seed shifts their phases per scene.
  float p = float(s.seed);
  // The weights 0.55, 0.3 and 0.15 add up to 1, so the relief stays within plus or minus
  // hillHeight.
  float h = std::sin(x * 0.031f + p) * std::cos(z * 0.027f + 0.7f * p) * 0.55f +
            std::sin(x * 0.067f + z * 0.041f + 1.3f * p) * 0.3f +
            std::sin(z * 0.11f - x * 0.05f + 0.3f * p) * 0.15f;
  h *= s.hillHeight;
  // Hills close the horizon beyond the play area.
  float r = std::max(std::abs(x), std::abs(z));
  // Taking the larger coordinate makes the rim square like the terrain. It rises between 125 and
  // 160: at 142.5 Smooth gives 0.5, so a rimHeight of 22 adds 11.
  h += s.rimHeight * Smooth(125.0f, kTerrainSize * 0.5f, r);
  return h;
}

std::vector<float> HeightGrid(const Settings& s) {
  std::vector<float> out(std::size_t(kTerrainResolution) * kTerrainResolution);
  // Samples run from -160 to 160 in steps of 2, both edges included.
  const float origin = -kTerrainSize * 0.5f;
  for (int z = 0; z < kTerrainResolution; ++z)
    for (int x = 0; x < kTerrainResolution; ++x)
      out[std::size_t(z) * kTerrainResolution + x] = GroundHeight(s, origin + x * kCell, origin + z * kCell);
  return out;
}

eng::Vec3 OnGround(const Settings& s, const eng::Vec3& p) {
  return {p.x, GroundHeight(s, p.x, p.z) + p.y, p.z};
}

// The heights must have HeightGrid's size and row order, and start at the same corner, which the
// origin here repeats.
eng::NavMeshSource GroundNavSource(const std::vector<float>& heights) {
  const float half = kTerrainSize * 0.5f;
  eng::NavMeshSource source;
  source.AddHeightfield(heights, kTerrainResolution, kTerrainResolution, kCell, {-half, 0, -half});
  return source;
}

eng::NavBakeSettings GroundNavSettings() {
  eng::NavBakeSettings nav;
  nav.cellSize = 0.5f;
  nav.cellHeight = 0.25f;
  nav.tileSize = 64;
  return nav;
}

}  // namespace environment
