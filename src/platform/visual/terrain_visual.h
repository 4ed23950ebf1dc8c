#pragma once
// The ground of a gameplay scene: a height grid drawn in the colours of its environment. The
// object's position is the corner of sample (0, 0); the grid runs along +X and +Z.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/visual/mesh.h"

namespace eng {

class TerrainVisual : public Component {
  ENG_COMPONENT(TerrainVisual)
 public:
  int width = 0;               // samples along X
  int depth = 0;               // samples along Z
  float cellSize = 2;          // metres between samples
  std::vector<float> heights;  // row-major, index z * width + x (the layout Bullet's heightfield reads)
  std::string environment;     // the look (see GetEnvironment); empty: the first registered one
  int version = 0;             // bump after changing heights or environment so the renderer rebuilds

  // Rolling hills from a seed; amplitude is the height range in metres. Bumps version.
  void Generate(int samplesX, int samplesZ, float cell, float amplitude, int seed);
  // Height at a local position, bilinear between samples, clamped to the grid.
  float HeightAt(float localX, float localZ) const;
  bool Contains(float localX, float localZ) const;
  Vec3 NormalAt(float localX, float localZ) const;

  void VisitFields(FieldVisitor& v) override {
    v.Visit("width", width);
    v.Visit("depth", depth);
    v.Visit("cellSize", cellSize);
    v.Visit("heights", heights);
    v.Visit("environment", environment);
    v.Visit("version", version);
  }
};

// The terrain mesh of the cells [x0, x1) x [z0, z1) in local space, coloured by height, slope
// and the environment's palette (the renderer builds it in chunks for culling). A step above 1
// takes every step-th sample (distant chunks); a skirt hangs a strip that deep below the edges
// so that chunks of different steps show no cracks between them.
MeshData BuildTerrainMesh(const TerrainVisual& t, int x0, int z0, int x1, int z1, int step = 1,
                          float skirt = 0);

}  // namespace eng
