#pragma once
// Exact ray tests for the shapes rays meet most: spheres, capsules, boxes and heightfields.
// Bullet answers a ray against a convex shape with an iterative convex cast, and against a
// heightfield by testing every triangle along the way; a sight line across a hunt costs
// microseconds that way. These solve the same surfaces in closed form, and walk a heightfield
// cell by cell, skipping the cells the ray passes above.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace eng {

struct ShapeRayHit {
  float fraction = 1;         // along from -> to
  btVector3 normal{0, 0, 0};  // world space, facing the ray
};

// The heights a heightfield collider was built from, laid out as TerrainCollider has them.
struct HeightGridView {
  const std::vector<float>* heights = nullptr;
  int width = 0;   // samples along x
  int length = 0;  // samples along z
  float cell = 1;
  btVector3 corner{0, 0, 0};  // world position of sample (0, 0) at height 0
};

enum class ShapeRay { Miss, Hit, Other };  // Other: not a shape these know (meshes, compounds)

// A ray from `from` to `to` (world space) against a convex primitive placed at `pose`. A ray that
// starts inside the shape misses it, as Bullet's convex ray test has it.
ShapeRay RayConvex(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                   const btVector3& to, ShapeRayHit& hit);

// The same against a heightfield, triangulated as Bullet's heightfield is (each cell split along
// its (x+1, z)-(x, z+1) diagonal), hitting both faces. Cells beyond `limit` (a fraction along
// the ray) are not walked: a hit there would come after one already found.
bool RayHeightGrid(const HeightGridView& grid, const btVector3& from, const btVector3& to, ShapeRayHit& hit,
                   float limit = 1);

}  // namespace eng
