#pragma once
// Colliders: the shapes on scene objects that rays, casts, overlaps, triggers and rigid bodies
// see. A collider follows its object's world position, rotation and scale; it is in the
// physics world while it is enabled and its object is active in the hierarchy.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;
struct ColliderEntry;

// A world-space axis-aligned box.
struct Aabb {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(const Vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
};

// What a collider looks like, in its object's space, before the object's scale.
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Terrain, Mesh, ConvexMesh };
  Kind kind = Kind::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};  // box: full size
  float radius = 0.5f;
  float height = 2;   // capsule: total length, both caps included
  int direction = 1;  // capsule axis: 0 X, 1 Y, 2 Z
  // Terrain and mesh data: where it is, how much, and a counter bumped on in-place edits.
  const void* data = nullptr;
  std::size_t dataCount = 0;
  const void* indices = nullptr;
  std::size_t indexCount = 0;
  int samplesX = 0, samplesZ = 0;
  float cellSize = 0;
  std::uint64_t dataVersion = 0;
  bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
 public:
  // Reports overlaps instead of blocking anything: OnTriggerEnter/OnTriggerExit go to the
  // components of both objects, each about the other's collider, after the physics step in which
  // the overlap began or ended (or at once when either collider leaves the world). Triggers see
  // every solid collider except terrains and concave meshes, and not each other.
  bool isTrigger = false;

  // The rigid body this collider moves with: one on its object or the nearest parent, or null.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider as the physics world last saw it (zero when not in it).
  Aabb bounds() const;
  // Whether the collider is in the physics world now (enabled, active, valid shape).
  bool inWorld() const;

  virtual ShapeDesc Describe() const = 0;
  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  ColliderEntry* entry_ = nullptr;
};

class BoxCollider : public Collider {
  ENG_COMPONENT(BoxCollider)
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};

  ShapeDesc Describe() const override;
  void VisitFields(FieldVisitor& v) override;
};

class SphereCollider : public Collider {
  ENG_COMPONENT(SphereCollider)
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;

  ShapeDesc Describe() const override;
  void VisitFields(FieldVisitor& v) override;
};

class CapsuleCollider : public Collider {
  ENG_COMPONENT(CapsuleCollider)
 public:
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;   // total length, both caps included
  int direction = 1;  // axis: 0 X, 1 Y, 2 Z

  ShapeDesc Describe() const override;
  void VisitFields(FieldVisitor& v) override;
};

// A heightfield. The object's position is the corner of sample (0, 0); samples run along +X
// and +Z `cellSize` metres apart; heights are metres above the object. Like terrains in most
// engines it ignores the object's rotation and scale.
class TerrainCollider : public Collider {
  ENG_COMPONENT(TerrainCollider)
 public:
  int widthSamples = 0;   // along X
  int lengthSamples = 0;  // along Z
  float cellSize = 1;
  std::vector<float> heights;  // row by row: index z * widthSamples + x

  // Replaces the heightfield.
  void SetHeights(int width, int length, float cell, std::vector<float> data);
  // Call after editing `heights` in place so the physics world rebuilds the shape.
  void MarkHeightsChanged() { ++version_; }
  // World height of the surface under a world position (x, z clamped to the terrain), using the
  // same triangles the physics world collides with. The object's y when there is no data.
  float SampleHeight(const Vec3& worldPosition) const;
  // Extent in metres: x and z the covered area, y the height range.
  Vec3 size() const;
  bool valid() const;

  ShapeDesc Describe() const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  std::uint64_t version_ = 0;
};

// A triangle mesh in the object's space (props, rocks, buildings). Concave meshes are for
// objects that do not move under physics; `convex` uses the mesh's convex hull instead,
// which a rigid body can carry.
class MeshCollider : public Collider {
  ENG_COMPONENT(MeshCollider)
 public:
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> triangles;  // three vertex indices per triangle
  bool convex = false;

  void SetMesh(std::vector<Vec3> verts, std::vector<std::uint32_t> tris);
  // Call after editing the arrays in place.
  void MarkMeshChanged() { ++version_; }

  ShapeDesc Describe() const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  std::uint64_t version_ = 0;
};

}  // namespace eng
