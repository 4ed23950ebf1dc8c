#pragma once
// The five gameplay scenes' environments: the shape of the ground and what grows and lies on
// it. The look (sky, fog, light, ground colours) is the visual layer's, by scene name. Levels
// do not depend on any of it: every level can be played in any of the five scenes.
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_source.h"

namespace environment {

enum class Kind { Day, Snow, Desert, Night, Savannah };

struct Settings {
  const char* scene;
  int buildIndex;
  Kind kind;
  float hillHeight;  // metres of relief inside the play area
  float rimHeight;   // height of the hills that close the horizon
  int seed;
  int trees;  // plants per vegetation group
  int rocks;
};

// Terrain: a square of kTerrainSize metres centred on the origin, sampled every kCell metres.
inline constexpr float kTerrainSize = 320.0f;
inline constexpr int kTerrainResolution = 161;
inline constexpr float kCell = kTerrainSize / float(kTerrainResolution - 1);

const std::array<Settings, 5>& All();
// Settings of a gameplay scene; nullptr when the name is not one.
const Settings* Of(std::string_view scene);

// Ground height at a world point (smooth; equal to the height grid at its samples).
float GroundHeight(const Settings& s, float x, float z);
// Heights row by row (index = z * resolution + x), from (-size/2, -size/2).
std::vector<float> HeightGrid(const Settings& s);
// A point given as [x, height above ground, z] in world space.
eng::Vec3 OnGround(const Settings& s, const eng::Vec3& p);

// The navigation mesh over the whole ground as the hunts bake it: the height grid as its source,
// and the bake's settings (`useCache` left to the caller).
eng::NavMeshSource GroundNavSource(const std::vector<float>& heights);
eng::NavBakeSettings GroundNavSettings();

}  // namespace environment
