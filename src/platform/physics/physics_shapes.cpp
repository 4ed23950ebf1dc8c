// Collision shapes built from collider descriptions, and their place in the broadphase.
#include <algorithm>
#include <cmath>

#include "physics_internal.h"
#include "platform/core/log.h"

namespace eng {
namespace {

// Bullet's group test must pass in both directions, so the masks mirror each other: static lists
// trigger and trigger lists static. Proxies meet only triggers, and two static colliders or two
// triggers never pair. Other groups get 0 here and so would collide with nothing.
int MaskOfGroup(int group) {
  switch (group) {
    case kStaticGroup:
      return kTriggerGroup | kBodyGroup;
    case kProxyGroup:
      return kTriggerGroup;
    case kTriggerGroup:
      return kStaticGroup | kProxyGroup;
    default:
      return 0;
  }
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

// The entry must be out of the world before this runs, because the old shape is destroyed at once.
// The resets go from user to used: the scaled wrapper points at the inner mesh shape, that at the
// index array, and that into the vertex and index buffers. An early return leaves valid false.
void PhysicsWorld::Impl::BuildShape(ColliderEntry& e, const ShapeDesc& d) {
  e.shape.reset();
  e.inner.reset();
  e.meshData.reset();
  e.heights.clear();
  e.vertices.clear();
  e.indices.clear();
  e.valid = false;
  e.convex = false;
  // Recorded before any early return, so a description that fails to build is not tried again on
  // every sync, only once it or the scale changes.
  e.desc = d;
  e.builtScale = e.objScale;
  e.built = true;
  const Vec3 s = e.objScale;
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
      // Size is the full extent and a mirrored scale counts as positive: size 2 at scale -3 gives
      // a half extent of 3. The next line keeps flat boxes from having zero thickness.
      Vec3 half = glm::abs(d.size * s) * 0.5f;
      half = glm::max(half, Vec3(1e-4f));
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The default margin would round off small boxes; keep it inside them.
      box->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
      box->initializePolyhedralFeatures();  // whole-face contacts (see the world's SAT setting)
      e.shape = std::move(box);
      e.convex = true;
      break;
    }
    case ShapeDesc::Kind::Sphere: {
      // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, -3) gives
      // 1.5.
      float r = d.radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
      // Written as a negation so that a NaN radius is rejected too.
      if (!(r > 0)) return;
      e.shape = std::make_unique<btSphereShape>(r);
      e.convex = true;
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
      // Height includes both caps, while Bullet wants the distance between the cap centres: height
      // 2 and radius 0.5 at unit scale leave 1. A height below the diameter gives 0, in effect a
      // sphere.
      float h = d.height * std::fabs(s[axis]);
      float r = d.radius * MaxAbs(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      if (!(r > 0)) return;
      float cyl = std::max(0.0f, h - 2 * r);
      if (axis == 0)
        e.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
      else if (axis == 1)
        e.shape = std::make_unique<btCapsuleShape>(r, cyl);
      else
        e.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
      e.convex = true;
      break;
    }
    case ShapeDesc::Kind::Terrain: {
      auto* t = dynamic_cast<TerrainCollider*>(e.collider);
      if (!t || !t->valid()) {
        Log::Warning("TerrainCollider on '" + e.object->Path() + "' has no valid heightfield");
        return;
      }
      e.heights = t->heights;  // Bullet keeps a pointer: our copy outlives the shape
      e.terrainWidth = t->widthSamples;
      e.terrainLength = t->lengthSamples;
      e.terrainCell = t->cellSize;
      // Dereferencing the results needs at least one height; the valid() check above has to
      // guarantee that.
      auto [mn, mx] = std::minmax_element(e.heights.begin(), e.heights.end());
      float minH = *mn, maxH = *mx;
      auto hf = std::make_unique<btHeightfieldTerrainShape>(t->widthSamples, t->lengthSamples,
                                                            e.heights.data(), minH, maxH, 1, false);
      // Only the grid spacing is scaled. Heights are used as they are, and the object's own scale
      // plays no part.
      hf->setLocalScaling(btVector3(t->cellSize, 1, t->cellSize));
      hf->buildAccelerator();
      // Bullet centres a heightfield on its bounds; the object's position is its corner.
      e.terrainOffset = Vec3((t->widthSamples - 1) * t->cellSize * 0.5f, (minH + maxH) * 0.5f,
                             (t->lengthSamples - 1) * t->cellSize * 0.5f);
      e.shape = std::move(hf);
      break;
    }
    case ShapeDesc::Kind::Mesh:
    case ShapeDesc::Kind::ConvexMesh: {
      auto* m = dynamic_cast<MeshCollider*>(e.collider);
      if (!m || m->vertices.empty()) return;
      // Packed as three scalars per vertex, the stride passed to Bullet below. The triangle mesh
      // reads this buffer for as long as it lives, so it must not be resized after the build; the
      // hull copies its points.
      for (const Vec3& v : m->vertices) e.vertices.insert(e.vertices.end(), {v.x, v.y, v.z});
      if (d.kind == ShapeDesc::Kind::ConvexMesh) {
        auto hull = std::make_unique<btConvexHullShape>(e.vertices.data(), int(m->vertices.size()),
                                                        int(sizeof(btScalar) * 3));
        hull->setLocalScaling(ToBt(s));
        hull->recalcLocalAabb();
        hull->initializePolyhedralFeatures();
        e.shape = std::move(hull);
        e.convex = true;
        break;
      }
      // Drops an incomplete last triangle: 8 indices become 6.
      std::size_t n = m->triangles.size() / 3 * 3;
      if (n == 0) return;
      for (std::size_t i = 0; i < n; ++i) {
        // Bullet reads vertices through these indices without checking them, so one bad index
        // rejects the whole mesh.
        if (m->triangles[i] >= m->vertices.size()) {
          Log::Warning("MeshCollider on '" + e.object->Path() + "' has a vertex index out of range");
          e.vertices.clear();
          e.indices.clear();
          return;
        }
        e.indices.push_back(int(m->triangles[i]));
      }
      e.meshData = std::make_unique<btTriangleIndexVertexArray>(int(n / 3), e.indices.data(),
                                                                int(3 * sizeof(int)), int(m->vertices.size()),
                                                                e.vertices.data(), int(3 * sizeof(btScalar)));
      auto bvh = std::make_unique<btBvhTriangleMeshShape>(e.meshData.get(), true, true);
      // The tree is built unscaled and the wrapper applies the scale. The wrapper does not own the
      // inner shape, so the entry has to keep it.
      e.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(s));
      e.inner = std::move(bvh);
      break;
    }
  }
  e.valid = e.shape != nullptr;
  // The collision object is made once and survives rebuilds. It stores the entry's address, so
  // entries must not move in memory. It stays active because Bullet skips pairs in which neither
  // object is active, such as a sleeping trigger and proxy.
  if (e.valid && !e.co) {
    e.co = std::make_unique<btCollisionObject>();
    e.co->setUserPointer(&e);
    e.co->setUserIndex(kColliderObject);
    e.co->setActivationState(DISABLE_DEACTIVATION);
    e.co->setFriction(0.6f);
  }
  // After a failed rebuild an existing object still points at the old, destroyed shape, so it must
  // stay out of the world while valid is false.
  if (e.valid) e.co->setCollisionShape(e.shape.get());
}

Vec3 PhysicsWorld::Impl::ColliderPosition(const ColliderEntry& e, const Vec3& objPos, const Quat& objRot,
                                          const Vec3& objScale) const {
  // Terrain ignores rotation and scale: 3 samples per side with cell size 2 and heights 0 to 10
  // give an offset of (2, 5, 2).
  if (e.desc.kind == ShapeDesc::Kind::Terrain) return objPos + e.terrainOffset;
  return objPos + objRot * (e.desc.center * objScale);
}

void PhysicsWorld::Impl::PlaceCollider(ColliderEntry& e) {
  e.pos = ColliderPosition(e, e.objPos, e.objRot, e.objScale);
  bool upright = e.character || e.desc.kind == ShapeDesc::Kind::Terrain;
  e.rot = upright ? Quat(1, 0, 0, 0) : e.objRot;
  if (!e.co) return;
  e.co->setWorldTransform(ToBt(e.pos, e.rot));
  // Refreshes the broadphase bounds now, so that queries made before the next step find the
  // collider in its new place.
  if (e.inWorld) world.updateSingleAabb(e.co.get());
}

void PhysicsWorld::Impl::AddToWorld(ColliderEntry& e, int group) {
  // Old role flags are cleared first, since the same object can come back as static, proxy or
  // trigger.
  int flags = e.co->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (group == kStaticGroup) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (group == kProxyGroup)
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (group == kTriggerGroup)
    flags |= btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
  e.co->setCollisionFlags(flags);
  e.group = group;
  world.addCollisionObject(e.co.get(), group, MaskOfGroup(group));
  e.inWorld = true;
}

void PhysicsWorld::Impl::RemoveFromWorld(ColliderEntry& e) {
  if (!e.inWorld) return;
  world.removeCollisionObject(e.co.get());
  e.inWorld = false;
}

// Brings one collider up to date: reads the transform if its chain changed, rebuilds the shape if
// needed, then places it and puts it in the right group. It may set structureDirty, which makes
// Sync regroup and run a second pass.
void PhysicsWorld::Impl::SyncCollider(ColliderEntry& e) {
  Transform& t = e.object->transform();
  bool reparented = false;
  bool moved = ChainChanged(t, e.chain, reparented);
  if (reparented) structureDirty = true;
  if (moved || !e.built) {
    e.objPos = t.position();
    e.objRot = t.rotation();
    e.objScale = t.lossyScale();
  }
  ShapeDesc d = e.collider->Describe();
  bool scaleMatters = d.kind != ShapeDesc::Kind::Terrain;
  if (!e.built || !(d == e.desc) || (scaleMatters && e.objScale != e.builtScale)) {
    // The body and the world let go of the collider before BuildShape frees its shape.
    if (e.body) DropBody(*e.body);
    RemoveFromWorld(e);
    BuildShape(e, d);
    // A new centre or terrain offset shifts the collider even when no transform moved.
    moved = true;
  }
  if (!e.valid) return;
  bool trigger = e.collider->isTrigger && !e.character;
  if (trigger && e.body) {  // turned into a trigger: no longer part of its body
    DropBody(*e.body);
    e.body = nullptr;
  } else if (!trigger && !e.body && e.inWorld && e.group == kTriggerGroup) {
    structureDirty = true;  // turned solid: it may belong to a body
  }
  // A collider carried by a dynamic body stays in the world as a proxy, there only to meet
  // triggers.
  int group = trigger ? kTriggerGroup : e.body ? kProxyGroup : kStaticGroup;
  int layer = LayerOf(e.object);
  if (moved) PlaceCollider(e);
  if (!e.inWorld || group != e.group || layer != e.layer) {
    RemoveFromWorld(e);  // pairs are filtered when they form: refresh them
    e.layer = layer;
    AddToWorld(e, group);
  }
}

}  // namespace eng
