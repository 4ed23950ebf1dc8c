#pragma once
// A switchable group of plants scattered over an area: trees, bushes, cacti. Level set-up
// shows or hides a group by its object's active flag; the renderer draws the plants of every
// active group, standing on the terrain, in one batch per kind.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/visual/fields_util.h"
#include "platform/visual/material.h"

namespace eng {

class TerrainVisual;

struct PlantInstance {
  int kind;  // index into the group's kinds
  Mat4 world;
};

class VegetationGroup : public Component {
  ENG_COMPONENT(VegetationGroup)
 public:
  std::string kinds;  // model kinds, comma separated, picked in turn at random
  int count = 60;
  Vec3 areaSize{120, 0, 120};  // centred on the object (x and z)
  float minScale = 0.8f, maxScale = 1.3f;
  float clearRadius = 0;  // keep this far from the group's centre (a clearing)
  int seed = 1;
  Vec4 tint{1, 1, 1, 1};
  MaterialPtr material;  // shared by the whole group (a tree material)
  int version = 0;       // bump after changing the fields so plants are scattered again

  std::vector<std::string> KindList() const;
  // Plant placements in world space, standing on the terrain where one is given.
  std::vector<PlantInstance> Scatter(const TerrainVisual* terrain) const;

  void VisitFields(FieldVisitor& v) override {
    v.Visit("kinds", kinds);
    v.Visit("count", count);
    v.Visit("areaSize", areaSize);
    v.Visit("minScale", minScale);
    v.Visit("maxScale", maxScale);
    v.Visit("clearRadius", clearRadius);
    v.Visit("seed", seed);
    VisitRgba(v, "tint", tint);
    v.Visit("version", version);
  }
};

}  // namespace eng
