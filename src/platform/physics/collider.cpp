/*
 * Describes each collider component as a plain ShapeDesc and ties its enabled state to membership
 * in the physics world. Terrain and mesh descriptions point at the component's own arrays instead
 * of copying them, so a version counter travels along to reveal edits that leave address and size
 * the same. Queries about the world state let the world sync before they read the collider's
 * entry. Terrain can also be sampled directly from its heights, without the physics world.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "physics_internal.h"

namespace eng {

// ---------------------------------------------------------------- Collider

Rigidbody* Collider::attachedRigidbody() const {
  if (!gameObject()) return nullptr;
  // Starts at the collider's own object and climbs, so the nearest body wins. A disabled or
  // inactive body is passed over and the search goes on to the parents.
  for (Transform* t = &transform(); t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Aabb Collider::bounds() const {
  if (world_) world_->impl().SyncIfStale();
  // Without an entry in the world the result is the default box, all zeros.
  if (!entry_ || !entry_->inWorld) return {};
  btVector3 mn, mx;
  entry_->co->getCollisionShape()->getAabb(entry_->co->getWorldTransform(), mn, mx);
  return {ToEng(mn), ToEng(mx)};
}

bool Collider::inWorld() const {
  if (world_) world_->impl().SyncIfStale();
  return entry_ && entry_->inWorld;
}

void Collider::VisitFields(FieldVisitor& v) { v.Visit("isTrigger", isTrigger); }

void Collider::OnEnable() { engine().Service<PhysicsWorld>().AddCollider(this); }

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

// ---------------------------------------------------------------- primitives

ShapeDesc BoxCollider::Describe() const {
  // Fields a box has no use for keep their defaults, so they cannot make two box descriptions
  // compare unequal.
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center;
  d.size = size;
  return d;
}

void BoxCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("center", center);
  v.Visit("size", size);
}

ShapeDesc SphereCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.center = center;
  d.radius = radius;
  return d;
}

void SphereCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("center", center);
  v.Visit("radius", radius);
}

ShapeDesc CapsuleCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("center", center);
  v.Visit("radius", radius);
  v.Visit("height", height);
  v.Visit("direction", direction);
}

// ---------------------------------------------------------------- terrain

void TerrainCollider::SetHeights(int width, int length, float cell, std::vector<float> data) {
  widthSamples = width;
  lengthSamples = length;
  cellSize = cell;
  heights = std::move(data);
  // The new array may have the same size, or even the same address, as the old one; the counter
  // still makes the description differ.
  ++version_;
}

bool TerrainCollider::valid() const {
  // Two samples per axis are the least that form a cell, and the count must match exactly, since
  // the other methods index by widthSamples.
  return widthSamples >= 2 && lengthSamples >= 2 && cellSize > 0 &&
         heights.size() == std::size_t(widthSamples) * std::size_t(lengthSamples);
}

Vec3 TerrainCollider::size() const {
  // Returning here also keeps minmax_element's results from being dereferenced on an empty array.
  if (!valid()) return Vec3(0);
  auto [mn, mx] = std::minmax_element(heights.begin(), heights.end());
  // Cells number one fewer than samples: 3 samples 2 metres apart cover 4 metres.
  return {(widthSamples - 1) * cellSize, *mx - *mn, (lengthSamples - 1) * cellSize};
}

float TerrainCollider::SampleHeight(const Vec3& worldPosition) const {
  Vec3 origin = transform().position();
  if (!valid()) return origin.y;
  float gx = std::clamp((worldPosition.x - origin.x) / cellSize, 0.0f, float(widthSamples - 1));
  float gz = std::clamp((worldPosition.z - origin.z) / cellSize, 0.0f, float(lengthSamples - 1));
  // On the far edge the last cell is used with a fraction of 1, so x + 1 stays in range: with 5
  // samples, gx 4 gives x 3 and fx 1.
  int x = std::min(int(gx), widthSamples - 2);
  int z = std::min(int(gz), lengthSamples - 2);
  float fx = gx - x, fz = gz - z;
  auto h = [&](int i, int j) { return heights[std::size_t(j) * widthSamples + i]; };
  // Each cell is split along its (x+1, z)-(x, z+1) diagonal, as the physics world splits it.
  float y;
  if (fx + fz <= 1) {
    y = h(x, z) + (h(x + 1, z) - h(x, z)) * fx + (h(x, z + 1) - h(x, z)) * fz;
  } else {
    float h11 = h(x + 1, z + 1);
    // The far triangle is measured back from its (x+1, z+1) corner. With that corner at 1, the
    // others at 0 and fx = fz = 0.75, the height is 1 - 0.25 - 0.25 = 0.5.
    y = h11 + (h(x, z + 1) - h11) * (1 - fx) + (h(x + 1, z) - h11) * (1 - fz);
  }
  return origin.y + y;
}

ShapeDesc TerrainCollider::Describe() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Terrain;
  // Points into the live vector, so the description must not be used after heights is resized or
  // replaced.
  d.data = heights.data();
  d.dataCount = heights.size();
  d.samplesX = widthSamples;
  d.samplesZ = lengthSamples;
  d.cellSize = cellSize;
  d.dataVersion = version_;
  return d;
}

void TerrainCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("widthSamples", widthSamples);
  v.Visit("lengthSamples", lengthSamples);
  v.Visit("cellSize", cellSize);
  v.Visit("heights", heights);
}

// ---------------------------------------------------------------- mesh

void MeshCollider::SetMesh(std::vector<Vec3> verts, std::vector<std::uint32_t> tris) {
  vertices = std::move(verts);
  triangles = std::move(tris);
  ++version_;
}

ShapeDesc MeshCollider::Describe() const {
  ShapeDesc d;
  // Switching convex changes the kind, so the description differs without a version bump.
  d.kind = convex ? ShapeDesc::Kind::ConvexMesh : ShapeDesc::Kind::Mesh;
  d.data = vertices.data();
  d.dataCount = vertices.size();
  d.indices = triangles.data();
  // Counts single indices, three for each triangle.
  d.indexCount = triangles.size();
  d.dataVersion = version_;
  return d;
}

void MeshCollider::VisitFields(FieldVisitor& v) {
  Collider::VisitFields(v);
  v.Visit("convex", convex);
  v.Visit("vertices", vertices);
  v.Visit("triangles", triangles);
}

}  // namespace eng
