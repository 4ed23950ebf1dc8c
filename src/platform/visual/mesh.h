#pragma once
// Meshes built in code. A vertex names the rig joint that moves it, so one mesh per model
// is posed by a handful of joint matrices (creature legs, jaws, wings).
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace eng {

struct Bounds {
  Vec3 min{1e30f, 1e30f, 1e30f};
  Vec3 max{-1e30f, -1e30f, -1e30f};
  bool valid() const { return min.x <= max.x; }
  void Expand(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Expand(const Bounds& b) {
    if (b.valid()) Expand(b.min), Expand(b.max);
  }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return valid() ? max - min : Vec3(0); }
  float radius() const { return glm::length(size()) * 0.5f; }
  // Bounds of the eight corners carried through m.
  Bounds Transformed(const Mat4& m) const;
};

struct Vertex {
  Vec3 position;
  Vec3 normal;
  std::uint8_t color[4];
  Vec2 uv;
  std::uint8_t joint;     // rig joint that moves this vertex
  std::uint8_t textured;  // 255 where the material's texture applies, 0 elsewhere (metal, eyes)
  std::uint8_t glow;      // 255: drawn at full colour without lighting (lamps, energy cells)
  std::uint8_t pad;
};
static_assert(sizeof(Vertex) == 40);

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
  Bounds bounds;

  std::size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
  void RecomputeBounds();
  // Smooth vertex normals from the faces (after moving vertices about).
  void RecomputeNormals();
};

// Appends primitives in model space. Colour, joint, texturing and a placement matrix are
// state, so a model builder reads like a list of parts.
class MeshBuilder {
 public:
  explicit MeshBuilder(MeshData& out) : out_(out) {}

  Vec4 color{1, 1, 1, 1};
  int joint = 0;
  bool textured = true;
  bool glow = false;
  float uvScale = 1;     // world metres per texture tile
  Mat4 placement{1};     // applied to every primitive
  float minFeature = 0;  // primitives smaller than this (before placement) are left out

  // Tessellation of round primitives, 1 = full; lower levels of detail build with less.
  static float& detail();

  // Axis-aligned box (before `rotation`) around center.
  void Box(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Quat(1, 0, 0, 0));
  // Ellipsoid with smooth normals.
  void Ellipsoid(const Vec3& center, const Vec3& radii, int slices = 12, int stacks = 8,
                 const Quat& rotation = Quat(1, 0, 0, 0));
  // Tapered cylinder from a to b (limbs, necks, tails, horns when rb is 0), capped.
  void Tube(const Vec3& a, const Vec3& b, float ra, float rb, int sides = 8, bool caps = true);
  void Cone(const Vec3& base, const Vec3& tip, float r, int sides = 8) { Tube(base, tip, r, 0, sides, true); }
  // A flat polygon (convex, in order) given a thickness along its normal: plates, sails,
  // wings, ears. Both faces and the rim are closed.
  void Plate(const std::vector<Vec3>& polygon, float thickness);
  // One double-sided quad (water surfaces, grass cards).
  void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);
  // Another mesh, carried through m (and the placement).
  void Append(const MeshData& mesh, const Mat4& m = Mat4(1));

 private:
  std::uint32_t Emit(const Vec3& p, const Vec3& n);
  void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  MeshData& out_;
};

}  // namespace eng
