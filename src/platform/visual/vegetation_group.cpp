/*
 * Picks plant placements at random inside a rectangle around the object and returns each as a kind
 * index and a world matrix. The numbers come from a generator seeded by the group alone, so the
 * same fields, position and terrain give the same plants. With a terrain, a point goes into its
 * local space to be tested and given a height, then back to the world.
 */
#include "platform/visual/vegetation_group.h"

#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/visual/terrain_visual.h"

namespace eng {

namespace {
struct Rng {
  // Must not be zero: the shifts and xors would then give zero for ever.
  std::uint32_t s;
  float Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return float(s & 0xffffff) / float(0xffffff);
  }
};
}  // namespace

std::vector<std::string> VegetationGroup::KindList() const {
  std::vector<std::string> out;
  std::string cur;
  // The added comma closes the last name, so "oak, pine" gives both; empty entries are dropped.
  for (char c : kinds + ",") {
    if (c == ',') {
      while (!cur.empty() && cur.back() == ' ') cur.pop_back();
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c != ' ' || !cur.empty()) {
      cur += c;
    }
  }
  return out;
}

std::vector<PlantInstance> VegetationGroup::Scatter(const TerrainVisual* terrain) const {
  std::vector<PlantInstance> out;
  auto list = KindList();
  if (list.empty() || count <= 0) return out;
  Rng rng{std::uint32_t(seed) * 2654435761u + 12345u};
  const Transform& tf = gameObject()->transform();
  Vec3 centre = tf.position();
  Mat4 toTerrain(1);
  if (terrain) toTerrain = terrain->gameObject()->transform().WorldToLocal();
  Mat4 terrainWorld = terrain ? terrain->gameObject()->transform().LocalToWorld() : Mat4(1);
  int tries = 0;
  // Rejected points use up tries, so a large clearing can leave fewer than count plants; 60 plants
  // get at most 240 tries.
  while (int(out.size()) < count && tries < count * 4) {
    ++tries;
    float rx = (rng.Next() - 0.5f) * areaSize.x, rz = (rng.Next() - 0.5f) * areaSize.z;
    float yaw = rng.Next() * 6.2831853f, s = glm::mix(minScale, maxScale, rng.Next());
    // Next can return exactly 1, which would index one past the end; the remainder wraps it to 0.
    int k = int(rng.Next() * float(list.size())) % int(list.size());
    if (clearRadius > 0 && rx * rx + rz * rz < clearRadius * clearRadius) continue;
    Vec3 p = centre + Vec3(rx, 0, rz);
    if (terrain) {
      Vec3 lp = Vec3(toTerrain * Vec4(p, 1));
      if (!terrain->Contains(lp.x, lp.z)) continue;
      // Sinks the plant a little, in step with its scale, so its base does not hover on a slope.
      lp.y = terrain->HeightAt(lp.x, lp.z) - 0.05f * s;
      p = Vec3(terrainWorld * Vec4(lp, 1));
    }
    Mat4 m =
        glm::translate(Mat4(1), p) * glm::rotate(Mat4(1), yaw, Vec3(0, 1, 0)) * glm::scale(Mat4(1), Vec3(s));
    out.push_back({k, m});
  }
  return out;
}

}  // namespace eng
