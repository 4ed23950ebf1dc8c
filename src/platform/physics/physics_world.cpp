#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "physics_internal.h"
#include "platform/core/log.h"
#include "shape_rays_internal.h"

namespace eng {
namespace {

// Rays and casts "to infinity" stop here: far beyond any level, near enough for float precision.
constexpr float kMaxQueryDistance = 10000;
// Longest way a body may travel in one solver step, and the most steps a physics step splits into.
constexpr float kMaxStepTravel = 0.05f;
constexpr int kMaxSubsteps = 8;
// Sweeps longer than this go in pieces (see Sweep).
constexpr float kSweepPiece = 3;

ColliderEntry* ColliderOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderObject ? static_cast<ColliderEntry*>(o->getUserPointer())
                                                   : nullptr;
}
BodyEntry* BodyOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kBodyObject ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}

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

// Unit direction and length, or false for a zero direction.
bool Direction(const Vec3& d, Vec3& unit) {
  float len = glm::length(d);
  if (!(len > 1e-8f)) return false;
  unit = d / len;
  return true;
}

float QueryLength(float maxDistance) {
  if (!(maxDistance > 0)) return 0;
  return std::min(maxDistance, kMaxQueryDistance);
}

// Rotation taking +Y to `axis` (capsules are built along Y).
Quat FromYTo(const Vec3& axis) {
  Vec3 a;
  if (!Direction(axis, a)) return Quat(1, 0, 0, 0);
  return glm::rotation(kUp, a);
}

float ShapeVolume(const btCollisionShape& s) {
  btVector3 mn, mx;
  s.getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 d = mx - mn;
  return std::max(1e-6f, float(d.x() * d.y() * d.z()));
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& a, const btVector3& b, const QueryFilter& f)
      : ClosestRayResultCallback(a, b), filter(f) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  const QueryFilter& filter;
};

// Nearest hit of each collider along a ray.
struct AllRayCallback : btCollisionWorld::RayResultCallback {
  AllRayCallback(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    auto it =
        std::find_if(hits.begin(), hits.end(), [&](auto& h) { return h.object == r.m_collisionObject; });
    if (it == hits.end()) {
      hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
    } else if (r.m_hitFraction < it->fraction) {
      it->fraction = r.m_hitFraction;
      it->normal = n;
    }
    return m_closestHitFraction;  // keep going: every collider counts
  }
  struct Hit {
    const btCollisionObject* object;
    btScalar fraction;
    btVector3 normal;
  };
  const QueryFilter& filter;
  std::vector<Hit> hits;
};

// Walks the broadphase along a ray and hands each collider it passes to `result`: spheres,
// capsules, boxes and terrains are solved here, anything else by Bullet's own ray test.
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& r)
      : from(a), to(b), result(r) {
    btVector3 dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(b - a);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result.m_closestHitFraction == 0) return false;
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(co->getBroadphaseHandle())) return true;
    const ColliderEntry* e = ColliderOf(co);
    ShapeRayHit hit;
    ShapeRay r = ShapeRay::Other;
    if (e && e->desc.kind == ShapeDesc::Kind::Terrain)  // no further than the nearest hit so far
      r = RayHeightGrid(GridOf(*e), from, to, hit, float(result.m_closestHitFraction)) ? ShapeRay::Hit
                                                                                       : ShapeRay::Miss;
    else if (e)
      r = RayConvex(*co->getCollisionShape(), co->getWorldTransform(), from, to, hit);
    if (r == ShapeRay::Hit && hit.fraction <= result.m_closestHitFraction) {
      btCollisionWorld::LocalRayResult local(co, nullptr, hit.normal, hit.fraction);
      result.addSingleResult(local, true);
    } else if (r == ShapeRay::Other) {
      btTransform a(btMatrix3x3::getIdentity(), from), b(btMatrix3x3::getIdentity(), to);
      btCollisionWorld::rayTestSingle(a, b, co, co->getCollisionShape(), co->getWorldTransform(), result);
    }
    return true;
  }

  static HeightGridView GridOf(const ColliderEntry& e) {
    return {&e.heights, e.terrainWidth, e.terrainLength, e.terrainCell, ToBt(e.pos - e.terrainOffset)};
  }

  btVector3 from, to;
  btCollisionWorld::RayResultCallback& result;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& a, const btVector3& b, const QueryFilter& f, const btVector3& d, bool opp)
      : ClosestConvexResultCallback(a, b), filter(f), dir(d), opposingOnly(opp) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A character sliding along a wall touches it without moving into it: not a block.
    if (opposingOnly && n.dot(dir) > -1e-4f) return m_closestHitFraction;
    r.m_hitNormalLocal = n;
    return ClosestConvexResultCallback::addSingleResult(r, true);
  }
  const QueryFilter& filter;
  btVector3 dir;
  bool opposingOnly;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject* q, const QueryFilter& f) : query(q), filter(f) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    return filter.Accept(static_cast<const btCollisionObject*>(p->m_clientObject));
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0) return 0;
    const btCollisionObject* o =
        w0->getCollisionObject() == query ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderEntry* e = ColliderOf(o);
    if (e && std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
    return 0;
  }
  const btCollisionObject* query;
  const QueryFilter& filter;
  std::vector<ColliderEntry*> found;
};

}  // namespace

// ---------------------------------------------------------------- helpers

int LayerOf(const GameObject* o) {
  int l = o ? o->layer : 0;
  return (l >= 0 && l < 32) ? l : 0;
}

bool IsUnder(const GameObject* o, const GameObject* ancestor) {
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

bool ChainChanged(const Transform& start, std::vector<TransformLink>& cache, bool& reparented) {
  bool fresh = cache.empty();
  bool changed = false;
  std::size_t i = 0;
  for (const Transform* t = &start; t; t = t->parent(), ++i) {
    if (i == cache.size()) {
      cache.push_back({t, t->localPosition, t->localRotation, t->localScale});
      changed = true;
      if (!fresh) reparented = true;
      continue;
    }
    TransformLink& l = cache[i];
    if (l.t != t) {
      reparented = true;
      changed = true;
      l = {t, t->localPosition, t->localRotation, t->localScale};
    } else if (l.p != t->localPosition || l.r != t->localRotation || l.s != t->localScale) {
      changed = true;
      l.p = t->localPosition;
      l.r = t->localRotation;
      l.s = t->localScale;
    }
  }
  if (i != cache.size()) {
    cache.resize(i);
    changed = true;
    reparented = true;
  }
  return changed;
}

bool QueryFilter::Accept(const btCollisionObject* o) const {
  const ColliderEntry* e = ColliderOf(o);
  if (!e) return false;
  if (e->group == kTriggerGroup && !triggers) return false;
  if (!((unsigned(mask) >> LayerOf(e->object)) & 1u)) return false;
  if (exclude && IsUnder(e->object, exclude)) return false;
  return true;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  return impl->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(Engine& e, PhysicsWorld& w) : engine(e), owner(w) {
  world.setGravity(btVector3(0, -9.81f, 0));
  // Boxes landing on terrain triangles get one contact point per triangle per step from GJK and
  // tip over; separating-axis clipping gives the whole face at once, and they land flat.
  world.getDispatchInfo().m_enableSatConvex = true;
  filter.impl = this;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  layerMatrix.fill(~0u);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& e : colliders) {
    RemoveFromWorld(*e);
    e->collider->entry_ = nullptr;
    e->collider->world_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->body) world.removeRigidBody(b->body.get());
    b->rb->entry_ = nullptr;
    b->rb->world_ = nullptr;
  }
  colliders.clear();
  bodies.clear();
}

bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  ColliderEntry* ca = ColliderOf(a);
  ColliderEntry* cb = ColliderOf(b);
  BodyEntry* ba = BodyOf(a);
  BodyEntry* bb = BodyOf(b);
  const GameObject* oa = ca ? ca->object : ba ? ba->object : nullptr;
  const GameObject* ob = cb ? cb->object : bb ? bb->object : nullptr;
  if (!oa || !ob) return false;
  if (!((layerMatrix[LayerOf(oa)] >> LayerOf(ob)) & 1u)) return false;
  if (ca && cb) {  // a trigger and a collider
    if (oa == ob) return false;
    // Ground and buildings never move: a volume resting on them would only cost narrowphase time.
    auto scenery = [](const ColliderEntry* e) {
      return e->desc.kind == ShapeDesc::Kind::Terrain || e->desc.kind == ShapeDesc::Kind::Mesh;
    };
    if (scenery(ca) || scenery(cb)) return false;
    Rigidbody* ra = ca->collider->attachedRigidbody();
    return !ra || ra != cb->collider->attachedRigidbody();
  }
  // A body never collides with colliders of its own that it could not carry (concave meshes).
  if (ba && cb) return cb->collider->attachedRigidbody() != ba->rb;
  if (bb && ca) return ca->collider->attachedRigidbody() != bb->rb;
  return true;
}

void PhysicsWorld::Impl::SyncIfStale() {
  switch (owner.syncMode) {
    case SyncMode::Manual:
      return;
    case SyncMode::EveryQuery:
      Sync();
      return;
    case SyncMode::Auto:
      break;
  }
  std::string_view phase = engine.phase();
  if (!structureDirty && phase != "idle" && syncFrame == engine.frameCount() && syncStep == steps &&
      syncPhase == phase)
    return;
  Sync();
  syncFrame = engine.frameCount();
  syncStep = steps;
  syncPhase = phase;
}

void PhysicsWorld::Impl::Sync() {
  for (auto& b : bodies)
    if (b->rb->isKinematic != b->kinematic) structureDirty = true;
  if (structureDirty) RebuildStructure();
  for (auto& e : colliders) SyncCollider(*e);
  if (structureDirty) {  // a hierarchy change seen just now
    RebuildStructure();
    for (auto& e : colliders) SyncCollider(*e);
  }
  for (auto& b : bodies) SyncBody(*b);
}

void PhysicsWorld::Impl::RebuildStructure() {
  structureDirty = false;
  for (auto& b : bodies) {
    if (b->rb->isKinematic != b->kinematic) {
      b->kinematic = b->rb->isKinematic;
      DropBody(*b);
    }
  }
  for (auto& e : colliders) {
    BodyEntry* nb = nullptr;
    if (!e->character && !e->collider->isTrigger) {
      ShapeDesc::Kind k = e->collider->Describe().kind;
      Rigidbody* rb = e->collider->attachedRigidbody();
      if (rb && rb->entry_ && !rb->isKinematic && k != ShapeDesc::Kind::Mesh && k != ShapeDesc::Kind::Terrain)
        nb = rb->entry_;
    }
    if (nb != e->body) {
      if (e->body) DropBody(*e->body);
      if (nb) DropBody(*nb);
      e->body = nb;
    }
  }
}

void PhysicsWorld::Impl::BuildShape(ColliderEntry& e, const ShapeDesc& d) {
  e.shape.reset();
  e.inner.reset();
  e.meshData.reset();
  e.heights.clear();
  e.vertices.clear();
  e.indices.clear();
  e.valid = false;
  e.convex = false;
  e.desc = d;
  e.builtScale = e.objScale;
  e.built = true;
  const Vec3 s = e.objScale;
  switch (d.kind) {
    case ShapeDesc::Kind::Box: {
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
      float r = d.radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
      if (!(r > 0)) return;
      e.shape = std::make_unique<btSphereShape>(r);
      e.convex = true;
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      int axis = std::clamp(d.direction, 0, 2);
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
      auto [mn, mx] = std::minmax_element(e.heights.begin(), e.heights.end());
      float minH = *mn, maxH = *mx;
      auto hf = std::make_unique<btHeightfieldTerrainShape>(t->widthSamples, t->lengthSamples,
                                                            e.heights.data(), minH, maxH, 1, false);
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
      std::size_t n = m->triangles.size() / 3 * 3;
      if (n == 0) return;
      for (std::size_t i = 0; i < n; ++i) {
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
      e.shape = std::make_unique<btScaledBvhTriangleMeshShape>(bvh.get(), ToBt(s));
      e.inner = std::move(bvh);
      break;
    }
  }
  e.valid = e.shape != nullptr;
  if (e.valid && !e.co) {
    e.co = std::make_unique<btCollisionObject>();
    e.co->setUserPointer(&e);
    e.co->setUserIndex(kColliderObject);
    e.co->setActivationState(DISABLE_DEACTIVATION);
    e.co->setFriction(0.6f);
  }
  if (e.valid) e.co->setCollisionShape(e.shape.get());
}

Vec3 PhysicsWorld::Impl::ColliderPosition(const ColliderEntry& e, const Vec3& objPos, const Quat& objRot,
                                          const Vec3& objScale) const {
  if (e.desc.kind == ShapeDesc::Kind::Terrain) return objPos + e.terrainOffset;
  return objPos + objRot * (e.desc.center * objScale);
}

void PhysicsWorld::Impl::PlaceCollider(ColliderEntry& e) {
  e.pos = ColliderPosition(e, e.objPos, e.objRot, e.objScale);
  bool upright = e.character || e.desc.kind == ShapeDesc::Kind::Terrain;
  e.rot = upright ? Quat(1, 0, 0, 0) : e.objRot;
  if (!e.co) return;
  e.co->setWorldTransform(ToBt(e.pos, e.rot));
  if (e.inWorld) world.updateSingleAabb(e.co.get());
}

void PhysicsWorld::Impl::AddToWorld(ColliderEntry& e, int group) {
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
    if (e.body) DropBody(*e.body);
    RemoveFromWorld(e);
    BuildShape(e, d);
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
  int group = trigger ? kTriggerGroup : e.body ? kProxyGroup : kStaticGroup;
  int layer = LayerOf(e.object);
  if (moved) PlaceCollider(e);
  if (!e.inWorld || group != e.group || layer != e.layer) {
    RemoveFromWorld(e);  // pairs are filtered when they form: refresh them
    e.layer = layer;
    AddToWorld(e, group);
  }
}

void PhysicsWorld::Impl::DropBody(BodyEntry& b) {
  if (b.body) {
    Rigidbody& rb = *b.rb;
    if (!rb.velocitySet_) rb.velocity_ = ToEng(b.body->getLinearVelocity());
    if (!rb.angularSet_) rb.angularVelocity_ = ToEng(b.body->getAngularVelocity());
    rb.velocitySet_ = rb.angularSet_ = true;
    world.removeRigidBody(b.body.get());
    b.body.reset();
  }
  b.compound.reset();
  b.empty.reset();
  b.children.clear();
  b.childLocal.clear();
  b.dirty = true;
}

void PhysicsWorld::Impl::BuildBody(BodyEntry& b) {
  DropBody(b);
  Rigidbody& rb = *b.rb;
  b.kinematic = rb.isKinematic;
  if (rb.isKinematic) {
    b.dirty = false;
    return;
  }
  Transform& t = b.object->transform();
  Vec3 objPos = t.position();
  Quat objRot = t.rotation();
  Quat inv = glm::inverse(objRot);
  for (auto& e : colliders)
    if (e->body == &b && e->valid && e->convex) b.children.push_back(e.get());

  float mass = std::max(rb.mass, 1e-4f);
  btCollisionShape* shape = nullptr;
  btVector3 inertia;
  b.principal = btTransform::getIdentity();
  if (b.children.empty()) {
    // No colliders: it still falls, through everything.
    b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
    b.unitInertia = btVector3(1, 1, 1) / 6.0f;
  } else {
    b.compound = std::make_unique<btCompoundShape>(true, int(b.children.size()));
    std::vector<btScalar> masses;
    float total = 0;
    for (ColliderEntry* e : b.children) {
      Vec3 lp = inv * (e->pos - objPos);
      Quat lr = inv * e->rot;
      b.childLocal.push_back({lp, lr});
      b.compound->addChildShape(ToBt(lp, lr), e->shape.get());
      masses.push_back(ShapeVolume(*e->shape));
      total += masses.back();
    }
    for (auto& m : masses) m = mass * m / total;
    b.compound->calculatePrincipalAxisTransform(masses.data(), b.principal, inertia);
    btTransform pinv = b.principal.inverse();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
      b.compound->updateChildTransform(i, pinv * b.compound->getChildTransform(i), false);
    b.compound->recalculateLocalAabb();
    shape = b.compound.get();
    b.unitInertia = inertia / mass;
    for (int i = 0; i < 3; ++i) b.unitInertia[i] = std::max(b.unitInertia[i], btScalar(1e-4));
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, b.unitInertia * mass);
  info.m_startWorldTransform = ToBt(objPos, objRot) * b.principal;
  info.m_friction = 0.6f;
  info.m_restitution = 0;
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyObject);
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (b.compound) {
    // Fast falls (a flyer dropping out of the sky) must not tunnel through the terrain.
    // The swept sphere sits inside the body: from the centre of mass to its nearest face.
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    float inner = std::max(0.01f, float(std::min({-mn.x(), -mn.y(), -mn.z(), mx.x(), mx.y(), mx.z()})));
    b.body->setCcdMotionThreshold(std::min(0.05f, inner));
    b.body->setCcdSweptSphereRadius(inner * 0.9f);
  }
  world.addRigidBody(b.body.get(), kBodyGroup, b.children.empty() ? 0 : (kStaticGroup | kBodyGroup));
  if (rb.velocitySet_) b.body->setLinearVelocity(ToBt(rb.velocity_));
  if (rb.angularSet_) b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  rb.velocitySet_ = rb.angularSet_ = false;
  b.mass = rb.mass;
  bool reparented = false;
  b.chain.clear();
  ChainChanged(t, b.chain, reparented);
  b.dirty = false;
}

void PhysicsWorld::Impl::SyncBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  if (rb.isKinematic) return;
  if (b.dirty || !b.body) BuildBody(b);
  if (!b.body) return;
  Transform& t = b.object->transform();
  bool reparented = false;
  bool moved = ChainChanged(t, b.chain, reparented);
  Vec3 objPos = t.position();
  Quat objRot = t.rotation();
  if (moved) {  // game code put the object somewhere: the body goes there, keeping its speed
    btTransform xf = ToBt(objPos, objRot) * b.principal;
    b.body->setWorldTransform(xf);
    b.body->setInterpolationWorldTransform(xf);
    b.body->activate(true);
    world.updateSingleAabb(b.body.get());
  }
  if (b.compound) {  // children that moved relative to the body (animated parts)
    Quat inv = glm::inverse(objRot);
    bool any = false;
    btTransform pinv = b.principal.inverse();
    for (std::size_t i = 0; i < b.children.size(); ++i) {
      ColliderEntry* e = b.children[i];
      Vec3 lp = inv * (e->pos - objPos);
      Quat lr = inv * e->rot;
      auto& [cp, cr] = b.childLocal[i];
      if (glm::length(lp - cp) < 1e-4f && std::fabs(glm::dot(lr, cr)) > 1 - 1e-6f) continue;
      cp = lp;
      cr = lr;
      b.compound->updateChildTransform(int(i), pinv * ToBt(lp, lr), false);
      any = true;
    }
    if (any) {
      b.compound->recalculateLocalAabb();
      world.updateSingleAabb(b.body.get());
    }
  }
  if (rb.mass != b.mass) {
    float m = std::max(rb.mass, 1e-4f);
    b.body->setMassProps(m, b.unitInertia * m);
    b.body->updateInertiaTensor();
    b.mass = rb.mass;
  }
  if (rb.velocitySet_) {
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    rb.velocitySet_ = false;
    b.body->activate(true);
  }
  if (rb.angularSet_) {
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    rb.angularSet_ = false;
    b.body->activate(true);
  }
}

void PhysicsWorld::Impl::ApplyPending(BodyEntry& b, float dt) {
  if (!b.body) return;
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  Vec3 j = rb.impulse_ + rb.force_ * dt;
  Vec3 aj = rb.torqueImpulse_ + rb.torque_ * dt;
  rb.impulse_ = rb.force_ = rb.torqueImpulse_ = rb.torque_ = Vec3(0);
  if (j != Vec3(0) || aj != Vec3(0)) {
    body.activate(true);
    body.applyCentralImpulse(ToBt(j));
    body.applyTorqueImpulse(ToBt(aj));
  }
  // Drag as a per-step fraction: speed *= 1 - drag * dt, which Bullet's damping expresses as
  // (1 - d)^dt.
  auto damping = [dt](float drag) {
    if (!(drag > 0) || !(dt > 0)) return 0.0f;
    float keep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
  };
  body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
  int c = rb.constraints;
  body.setLinearFactor(
      btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(
      btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
  if (rb.wake_) body.activate(true);
  if (rb.sleep_) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
  }
  rb.wake_ = rb.sleep_ = false;
}

void PhysicsWorld::Impl::WriteBack() {
  for (auto& b : bodies) {
    if (!b->body || !b->body->isActive()) continue;
    btTransform xf = b->body->getWorldTransform() * b->principal.inverse();
    Transform& t = b->object->transform();
    t.SetPosition(ToEng(xf.getOrigin()));
    t.SetRotation(glm::normalize(ToEng(xf.getRotation())));
    bool reparented = false;
    ChainChanged(t, b->chain, reparented);
  }
}

// ---------------------------------------------------------------- triggers

void PhysicsWorld::Impl::UpdateTriggers() {
  std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<ColliderEntry*, ColliderEntry*>> now;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    ColliderEntry* a = ColliderOf(m->getBody0());
    ColliderEntry* b = ColliderOf(m->getBody1());
    if (!a || !b) continue;
    bool ta = a->group == kTriggerGroup, tb = b->group == kTriggerGroup;
    if (ta == tb) continue;
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k)
      touching = m->getContactPoint(k).getDistance() <= 0;
    // Kept points are only refreshed along their old normal, so a collider walking right
    // through a volume would keep a stale deep point until the bounds part. Nothing solves
    // trigger contacts: start each step from fresh ones.
    m->clearManifold();
    if (!touching) continue;
    ColliderEntry* trig = ta ? a : b;
    ColliderEntry* other = ta ? b : a;
    now[{trig->collider->InstanceId(), other->collider->InstanceId()}] = {trig, other};
  }
  std::vector<TriggerPair> exits;
  for (auto it = pairs.begin(); it != pairs.end();) {
    if (now.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.entered) exits.push_back(it->second);
    it = pairs.erase(it);
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> enters;
  for (auto& [key, ents] : now) {
    if (pairs.count(key)) continue;
    Collider* t = ents.first->collider;
    Collider* o = ents.second->collider;
    pairs[key] = TriggerPair{t, t->Life(), o, o->Life(), false};
    enters.push_back(key);
  }
  for (auto& p : exits) Deliver(p, false);
  for (auto& key : enters) {
    auto it = pairs.find(key);
    if (it == pairs.end()) continue;  // gone while earlier events ran
    it->second.entered = true;
    TriggerPair p = it->second;
    Deliver(p, true);
  }
}

void PhysicsWorld::Impl::Deliver(const TriggerPair& p, bool enter) {
  SendTo(p.trigger, p.triggerLife, p.other, p.otherLife, enter);
  SendTo(p.other, p.otherLife, p.trigger, p.triggerLife, enter);
}

void PhysicsWorld::Impl::SendTo(Collider* self, const std::shared_ptr<Liveness>& selfLife, Collider* other,
                                const std::shared_ptr<Liveness>& otherLife, bool enter) {
  if (!selfLife->alive || !otherLife->alive) return;
  GameObject* o = self->gameObject();
  // Objects on their way out hear nothing (a scene unloading, a destroyed creature).
  if (!o || o->destroying() || !o->activeInHierarchy()) return;
  // An earlier event of this step may have switched the other one off: it no longer enters.
  if (enter && (!other->gameObject()->activeInHierarchy() || !other->enabled())) return;
  std::vector<std::pair<Component*, std::shared_ptr<Liveness>>> targets;
  for (auto& c : o->components()) targets.push_back({c.get(), c->Life()});
  for (auto& [target, life] : targets) {
    Component* c = target;  // a plain variable: clang 14 cannot capture a structured binding
    if (!life->alive || !c->isActiveAndEnabled()) continue;
    if (!otherLife->alive) return;
    if (enter)
      engine.SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
    else
      engine.SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
  }
}

// ---------------------------------------------------------------- queries

void PhysicsWorld::Impl::FillHit(RaycastHit& hit, const btCollisionObject* o, const Vec3& point,
                                 const Vec3& normal, float distance) const {
  ColliderEntry* e = ColliderOf(o);
  hit.collider = e->collider;
  hit.rigidbody = e->collider->attachedRigidbody();
  hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &e->collider->transform();
  hit.point = point;
  float len = glm::length(normal);
  hit.normal = len > 0 ? normal / len : normal;
  hit.distance = distance;
}

SweepHit PhysicsWorld::Impl::Sweep(const btConvexShape& shape, const Quat& rotation, const Vec3& from,
                                   const Vec3& dir, float length, const QueryFilter& f, bool opposingOnly,
                                   bool reportStartOverlap) {
  SweepHit out;
  // A runaway motion (a body falling for ever, a huge step) must not sweep in pieces for ever.
  if (!(length >= 0)) return out;
  length = std::min(length, kMaxQueryDistance);
  btTransform a = ToBt(from, rotation);
  btTransform b = ToBt(from + dir * length, rotation);
  if (reportStartOverlap) {
    // Bullet's sweep misses what the shape already overlaps; those are hits at distance 0.
    auto found = Overlap(const_cast<btConvexShape&>(shape), from, rotation, f);
    if (!found.empty()) {
      out.hit = true;
      out.object = found[0]->co.get();
      out.distance = 0;
      out.point = from;
      out.normal = -dir;
      return out;
    }
  }
  // A long diagonal sweep has a huge bounding box, and a terrain tests every triangle in it:
  // sweep in pieces, nearest first, so the boxes stay thin.
  btVector3 mn, mx;
  shape.getAabb(btTransform::getIdentity(), mn, mx);
  float piece = std::max(kSweepPiece, float((mx - mn).length()) * 2);
  for (float done = 0; done < length; done += piece) {
    float len = std::min(piece, length - done);
    a.setOrigin(ToBt(from + dir * done));
    b.setOrigin(ToBt(from + dir * (done + len)));
    SweepCallback cb(a.getOrigin(), b.getOrigin(), f, ToBt(dir), opposingOnly);
    world.convexSweepTest(&shape, a, b, cb, 0);
    if (!cb.hasHit()) continue;
    out.hit = true;
    out.object = cb.m_hitCollisionObject;
    out.distance = done + cb.m_closestHitFraction * len;
    out.point = ToEng(cb.m_hitPointWorld);
    out.normal = ToEng(cb.m_hitNormalWorld);
    float nl = glm::length(out.normal);
    if (nl > 0) out.normal /= nl;
    return out;
  }
  return out;
}

std::vector<ColliderEntry*> PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const Vec3& pos,
                                                        const Quat& rot, const QueryFilter& f) {
  btCollisionObject q;
  q.setCollisionShape(&shape);
  q.setWorldTransform(ToBt(pos, rot));
  OverlapCallback cb(&q, f);
  world.contactTest(&q, cb);
  return std::move(cb.found);
}

namespace {

// Where the ray (lambda along its unit direction, up to maxT) enters a box; false if it does not.
bool EnterBox(const RayWalk& ray, const btDbvtVolume& box, btScalar maxT, btScalar& enter) {
  btScalar lo = 0, hi = maxT;
  const btVector3 &mn = box.Mins(), &mx = box.Maxs();
  for (int i = 0; i < 3; ++i) {
    btScalar a = (mn[i] - ray.from[i]) * ray.m_rayDirectionInverse[i];
    btScalar b = (mx[i] - ray.from[i]) * ray.m_rayDirectionInverse[i];
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  }
  enter = lo;
  return lo <= hi;
}

}  // namespace

// Both broadphase trees, nearest node first, leaving out every node that starts beyond the
// nearest hit found so far: a sight line through a crowd stops at the first creature instead of
// testing all the others behind it. Every collider the ray reaches before the answer is still
// tested, so the answers are those of a walk over everything.
void PhysicsWorld::Impl::RayTest(const btVector3& from, const btVector3& to,
                                 btCollisionWorld::RayResultCallback& result) {
  RayWalk walk(from, to, result);
  const btScalar length = walk.m_lambda_max;
  // Boxes are fattened in the broadphase; the slack only absorbs rounding.
  auto reach = [&] { return result.m_closestHitFraction * length * btScalar(1.00001) + btScalar(1e-4); };
  // Nearest-first keeps at most one waiting sibling a level: a small stack, spilling over if a
  // lopsided tree runs deeper.
  struct Pending {
    const btDbvtNode* node;
    btScalar enter;
  };
  constexpr int kLocal = 64;
  Pending local[kLocal];
  int top = 0;
  std::vector<Pending> spill;
  auto push = [&](const btDbvtNode* n, btScalar enter) {
    if (top < kLocal)
      local[top++] = {n, enter};
    else
      spill.push_back({n, enter});
  };
  auto pushRoot = [&](const btDbvtNode* n) {
    btScalar enter;
    if (n && EnterBox(walk, n->volume, reach(), enter)) push(n, enter);
  };
  // The moving set first: creatures that end a ray early shorten the terrain's walk.
  pushRoot(broadphase.m_sets[1].m_root);
  pushRoot(broadphase.m_sets[0].m_root);
  while (top > 0) {
    Pending p;
    if (!spill.empty()) {
      p = spill.back();
      spill.pop_back();
    } else {
      p = local[--top];
    }
    if (p.enter > reach()) continue;
    if (p.node->isleaf()) {
      if (result.m_closestHitFraction == 0) break;
      walk.process(static_cast<btBroadphaseProxy*>(p.node->data));
      continue;
    }
    btScalar ea, eb;
    const btDbvtNode *a = p.node->childs[0], *b = p.node->childs[1];
    bool ha = EnterBox(walk, a->volume, reach(), ea), hb = EnterBox(walk, b->volume, reach(), eb);
    if (ha && hb && ea < eb) {
      std::swap(a, b);
      std::swap(ea, eb);
    }
    if (ha) push(a, ea);  // the farther one waits
    if (hb) push(b, eb);
  }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine, *this)) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return ToEng(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const Vec3& g) { impl_->world.setGravity(ToBt(g)); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layers are 0-31");
  Impl& im = *impl_;
  if (ignore) {
    im.layerMatrix[a] &= ~(1u << b);
    im.layerMatrix[b] &= ~(1u << a);
  } else {
    im.layerMatrix[a] |= 1u << b;
    im.layerMatrix[b] |= 1u << a;
  }
  // Pairs are filtered when they form: re-add everything so existing pairs follow the matrix.
  for (auto& e : im.colliders) im.RemoveFromWorld(*e);
  for (auto& b2 : im.bodies) im.DropBody(*b2);
  im.structureDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !((impl_->layerMatrix[a] >> b) & 1u);
}

int PhysicsWorld::CollisionMaskOf(int layer) const {
  if (layer < 0 || layer > 31) layer = 0;
  return int(impl_->layerMatrix[layer]);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::FixedStep(double dt) {
  Impl& im = *impl_;
  im.Sync();
  for (auto& b : im.bodies) im.ApplyPending(*b, float(dt));
  // Bullet clamps only convex bodies' motion, not compound ones: a fast body takes smaller steps
  // so that it never sinks deep into what it lands on (deep contacts on a heightfield spin it).
  float fastest = 0;
  for (auto& b : im.bodies)
    if (b->body && b->body->isActive())
      fastest = std::max(fastest, float(b->body->getLinearVelocity().length()));
  int substeps = std::clamp(int(std::ceil(fastest * dt / kMaxStepTravel)), 1, kMaxSubsteps);
  if (substeps == 1)
    im.world.stepSimulation(btScalar(dt), 0);
  else
    im.world.stepSimulation(btScalar(dt), substeps, btScalar(dt / substeps));
  im.WriteBack();
  ++im.steps;
  im.UpdateTriggers();
}

std::size_t PhysicsWorld::colliderCount() const {
  std::size_t n = 0;
  for (auto& e : impl_->colliders) n += e->inWorld;
  return n;
}
std::size_t PhysicsWorld::bodyCount() const {
  std::size_t n = 0;
  for (auto& b : impl_->bodies) n += b->body != nullptr;
  return n;
}
std::size_t PhysicsWorld::triggerPairCount() const { return impl_->pairs.size(); }
long PhysicsWorld::stepCount() const { return impl_->steps; }

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool queryTriggers) {
  Vec3 dir;
  float len = QueryLength(maxDistance);
  if (!Direction(direction, dir) || len <= 0) return false;
  Impl& im = *impl_;
  im.SyncIfStale();
  QueryFilter f{layerMask, queryTriggers, nullptr};
  btVector3 a = ToBt(origin), b = ToBt(origin + dir * len);
  RayCallback cb(a, b, f);
  im.RayTest(a, b, cb);
  if (!cb.hasHit()) return false;
  im.FillHit(hit, cb.m_collisionObject, ToEng(cb.m_hitPointWorld), ToEng(cb.m_hitNormalWorld),
             cb.m_closestHitFraction * len);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 int layerMask, bool queryTriggers) {
  std::vector<RaycastHit> out;
  Vec3 dir;
  float len = QueryLength(maxDistance);
  if (!Direction(direction, dir) || len <= 0) return out;
  Impl& im = *impl_;
  im.SyncIfStale();
  QueryFilter f{layerMask, queryTriggers, nullptr};
  AllRayCallback cb(f);
  im.RayTest(ToBt(origin), ToBt(origin + dir * len), cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  for (auto& h : cb.hits) {
    RaycastHit r;
    im.FillHit(r, h.object, origin + dir * (h.fraction * len), ToEng(h.normal), h.fraction * len);
    out.push_back(r);
  }
  return out;
}

bool PhysicsWorld::BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                           RaycastHit& hit, const Quat& orientation, float maxDistance, int layerMask,
                           bool queryTriggers) {
  Vec3 dir;
  float len = QueryLength(maxDistance);
  if (!Direction(direction, dir)) return false;
  Impl& im = *impl_;
  im.SyncIfStale();
  Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
  btBoxShape box(ToBt(half));
  box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  QueryFilter f{layerMask, queryTriggers, nullptr};
  SweepHit s = im.Sweep(box, glm::normalize(orientation), center, dir, len, f, false, true);
  if (!s.hit) return false;
  im.FillHit(hit, s.object, s.point, s.normal, s.distance);
  return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, int layerMask, bool queryTriggers) {
  Vec3 dir;
  float len = QueryLength(maxDistance);
  if (!Direction(direction, dir) || !(radius > 0)) return false;
  Impl& im = *impl_;
  im.SyncIfStale();
  btSphereShape sphere(radius);
  QueryFilter f{layerMask, queryTriggers, nullptr};
  SweepHit s = im.Sweep(sphere, Quat(1, 0, 0, 0), origin, dir, len, f, false, true);
  if (!s.hit) return false;
  im.FillHit(hit, s.object, s.point, s.normal, s.distance);
  return true;
}

bool PhysicsWorld::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                               RaycastHit& hit, float maxDistance, int layerMask, bool queryTriggers) {
  Vec3 dir;
  float len = QueryLength(maxDistance);
  if (!Direction(direction, dir) || !(radius > 0)) return false;
  Impl& im = *impl_;
  im.SyncIfStale();
  btCapsuleShape capsule(radius, glm::length(point2 - point1));
  QueryFilter f{layerMask, queryTriggers, nullptr};
  SweepHit s =
      im.Sweep(capsule, FromYTo(point2 - point1), (point1 + point2) * 0.5f, dir, len, f, false, true);
  if (!s.hit) return false;
  im.FillHit(hit, s.object, s.point, s.normal, s.distance);
  return true;
}

namespace {
std::vector<Collider*> Colliders(const std::vector<ColliderEntry*>& es) {
  std::vector<Collider*> out;
  out.reserve(es.size());
  for (auto* e : es) out.push_back(e->collider);
  return out;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, int layerMask, bool queryTriggers) {
  Impl& im = *impl_;
  im.SyncIfStale();
  Vec3 half = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
  btBoxShape box(ToBt(half));
  box.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return Colliders(im.Overlap(box, center, glm::normalize(orientation), {layerMask, queryTriggers, nullptr}));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& position, float radius, int layerMask,
                                                   bool queryTriggers) {
  if (!(radius > 0)) return {};
  Impl& im = *impl_;
  im.SyncIfStale();
  btSphereShape sphere(radius);
  return Colliders(im.Overlap(sphere, position, Quat(1, 0, 0, 0), {layerMask, queryTriggers, nullptr}));
}

bool PhysicsWorld::CheckSphere(const Vec3& position, float radius, int layerMask, bool queryTriggers) {
  return !OverlapSphere(position, radius, layerMask, queryTriggers).empty();
}

bool PhysicsWorld::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                            int layerMask, bool queryTriggers) {
  return !OverlapBox(center, halfExtents, orientation, layerMask, queryTriggers).empty();
}

bool PhysicsWorld::CheckCapsule(const Vec3& point1, const Vec3& point2, float radius, int layerMask,
                                bool queryTriggers) {
  if (!(radius > 0)) return false;
  Impl& im = *impl_;
  im.SyncIfStale();
  btCapsuleShape capsule(radius, glm::length(point2 - point1));
  return !im.Overlap(capsule, (point1 + point2) * 0.5f, FromYTo(point2 - point1),
                     {layerMask, queryTriggers, nullptr})
              .empty();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = c;
  e->object = c->gameObject();
  e->character = dynamic_cast<CharacterController*>(c) != nullptr;
  c->entry_ = e.get();
  c->world_ = this;
  impl_->colliders.push_back(std::move(e));
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  ColliderEntry* e = c->entry_;
  if (!e) return;
  Impl& im = *impl_;
  if (e->body) im.DropBody(*e->body);
  im.RemoveFromWorld(*e);
  c->entry_ = nullptr;
  auto it = std::find_if(im.colliders.begin(), im.colliders.end(), [e](auto& p) { return p.get() == e; });
  std::unique_ptr<ColliderEntry> keep;
  if (it != im.colliders.end()) {
    keep = std::move(*it);
    im.colliders.erase(it);
  }
  im.structureDirty = true;
  // Whatever it was inside of (or had inside it), it has now left.
  std::vector<TriggerPair> exits;
  for (auto p = im.pairs.begin(); p != im.pairs.end();) {
    if (p->second.trigger == c || p->second.other == c) {
      if (p->second.entered) exits.push_back(p->second);
      p = im.pairs.erase(p);
    } else {
      ++p;
    }
  }
  keep.reset();
  for (auto& p : exits) im.Deliver(p, false);
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (rb->entry_) return;
  auto b = std::make_unique<BodyEntry>();
  b->rb = rb;
  b->object = rb->gameObject();
  b->kinematic = rb->isKinematic;
  rb->entry_ = b.get();
  rb->world_ = this;
  impl_->bodies.push_back(std::move(b));
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  BodyEntry* b = rb->entry_;
  if (!b) return;
  Impl& im = *impl_;
  im.DropBody(*b);
  for (auto& e : im.colliders)
    if (e->body == b) e->body = nullptr;
  rb->entry_ = nullptr;
  im.bodies.erase(std::find_if(im.bodies.begin(), im.bodies.end(), [b](auto& p) { return p.get() == b; }));
  im.structureDirty = true;
}

}  // namespace eng

#include "platform/physics/physics.h"

namespace eng {

PhysicsWorld& Physics::World() { return Engine::Current().Service<PhysicsWorld>(); }

}  // namespace eng
