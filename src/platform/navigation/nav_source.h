#pragma once
// The geometry a navigation mesh is baked from: walkable surfaces (terrain, meshes) and
// obstacles whose footprint is cut out of it. Scene builders fill one and hand it to
// NavMeshSystem::Bake; it knows nothing of physics or rendering.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace eng {

// A solid box that agents walk around: nothing below its top and within an agent's height
// under its bottom is walkable.
struct NavBox {
  Vec3 center{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 size{1, 1, 1};
};

class NavMeshSource {
 public:
  // A terrain heightfield: heights[z * samplesX + x] is the height of the sample at
  // origin + (x * cellSize, heights[...], z * cellSize). Needs at least 2x2 samples.
  void AddHeightfield(const std::vector<float>& heights, int samplesX, int samplesZ, float cellSize,
                      const Vec3& origin);
  // A triangle mesh in world space after `toWorld`. A triangle's up side is the one
  // cross(b - a, c - a) points to (the engine's winding); only up-facing, gentle enough
  // triangles become walkable, the rest only block.
  void AddMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
               const Mat4& toWorld = Mat4(1.0f));
  // A walkable box: its top is ground, its sides block (a platform, a bridge deck).
  void AddBoxMesh(const NavBox& box);
  // An obstacle cut out of the walkable surface.
  void AddObstacle(const NavBox& box);
  void AddObstacle(const Vec3& center, const Quat& rotation, const Vec3& size) {
    AddObstacle(NavBox{center, rotation, size});
  }

  void Clear();

  const std::vector<float>& vertices() const { return verts_; }  // x, y, z per vertex
  const std::vector<int>& triangles() const { return tris_; }    // three indices per triangle
  const std::vector<NavBox>& obstacles() const { return obstacles_; }
  int triangleCount() const { return int(tris_.size() / 3); }
  bool empty() const { return tris_.empty(); }

  // Bounds of the walkable geometry (all zero when empty).
  Vec3 boundsMin() const { return bmin_; }
  Vec3 boundsMax() const { return bmax_; }

  // A hash of everything the bake reads from this source (FNV-1a over the raw numbers).
  std::uint64_t Hash() const;

 private:
  int AddVertex(const Vec3& v);
  std::vector<float> verts_;
  std::vector<int> tris_;
  std::vector<NavBox> obstacles_;
  Vec3 bmin_{0, 0, 0};
  Vec3 bmax_{0, 0, 0};
};

// Corners of a box in world space.
void NavBoxCorners(const NavBox& box, Vec3 out[8]);

}  // namespace eng
