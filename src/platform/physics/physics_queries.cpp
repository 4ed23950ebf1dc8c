// Rays, sweeps and overlap tests against the world.
#include <algorithm>
#include <cmath>

#include "physics_internal.h"
#include "shape_rays_internal.h"

namespace eng {
namespace {

// Rays and casts "to infinity" stop here: far beyond any level, near enough for float precision.
constexpr float kMaxQueryDistance = 10000;

// Sweeps longer than this go in pieces (see Sweep).
constexpr float kSweepPiece = 3;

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

// A hit's normal in world space, however the callback was handed it.
btVector3 WorldNormal(const btCollisionObject* o, const btVector3& n, bool inWorldSpace) {
  return inWorldSpace ? n : o->getWorldTransform().getBasis() * n;
}

// Rotation taking +Y to `axis` (capsules are built along Y).
Quat FromYTo(const Vec3& axis) {
  Vec3 a;
  if (!Direction(axis, a)) return Quat(1, 0, 0, 0);
  return glm::rotation(kUp, a);
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& a, const btVector3& b, const QueryFilter& f)
      : ClosestRayResultCallback(a, b), filter(f) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accept(p); }
  const QueryFilter& filter;
};

// Nearest hit of each collider along a ray.
struct AllRayCallback : btCollisionWorld::RayResultCallback {
  AllRayCallback(const QueryFilter& f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accept(p); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btVector3 n = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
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
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accept(p); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btVector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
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
  bool needsCollision(btBroadphaseProxy* p) const override { return filter.Accept(p); }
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

}  // namespace eng
