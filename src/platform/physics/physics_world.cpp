/*
 * Keeps a Bullet world in line with the engine's components and decides which objects may touch.
 * Registered colliders and bodies get entries, and a sync carries transforms, shapes and body
 * membership into Bullet before a step or query relies on them. Registration, reparenting, layer
 * changes and kinematic switches set structureDirty, and the next sync then regroups colliders
 * under bodies. A fixed step syncs, applies pending input, simulates, writes poses back and sends
 * trigger events last. Entries and components point at each other, so removal has to clear both
 * sides.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "physics_internal.h"

namespace eng {
namespace {

// Longest way a body may travel in one solver step, and the most steps a physics step splits into.
constexpr float kMaxStepTravel = 0.05f;
// With 8 steps of 0.05 each, the travel limit holds up to 0.4 units per physics step; faster
// bodies exceed it.
constexpr int kMaxSubsteps = 8;

}  // namespace

// ---------------------------------------------------------------- helpers

int LayerOf(const GameObject* o) {
  // Invalid layers and null objects count as layer 0, which keeps the shifts and layerMatrix
  // lookups in range.
  int l = o ? o->layer : 0;
  return (l >= 0 && l < 32) ? l : 0;
}

// An object counts as being under itself.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
  for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

// Compares the chain from start up to the root with the cache and updates the cache as it goes, so
// a second call without changes returns false. The first call, with an empty cache, reports a
// change but no reparenting. The reparented flag is only ever set here, so the caller must start
// it at false.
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
  // The chain got shorter: a child detached from its only parent has 2 cached links but the walk
  // ends at 1.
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
  // Shifted as unsigned so that a mask using bit 31 is not a negative number.
  if (!((unsigned(mask) >> LayerOf(e->object)) & 1u)) return false;
  if (exclude && IsUnder(e->object, exclude)) return false;
  return true;
}

// A custom filter callback replaces Bullet's own group and mask test, so that test is repeated
// here before the finer rules.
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

// Objects leave the Bullet world before their entries are freed, and the components' back pointers
// are cleared because components may outlive this world.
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

// Each side is either a collider entry or a dynamic body; an object that is neither is refused.
bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  ColliderEntry* ca = ColliderOf(a);
  ColliderEntry* cb = ColliderOf(b);
  BodyEntry* ba = BodyOf(a);
  BodyEntry* bb = BodyOf(b);
  const GameObject* oa = ca ? ca->object : ba ? ba->object : nullptr;
  const GameObject* ob = cb ? cb->object : bb ? bb->object : nullptr;
  if (!oa || !ob) return false;
  // Reading one row is enough because IgnoreLayerCollision keeps the matrix symmetric.
  if (!((layerMatrix[LayerOf(oa)] >> LayerOf(ob)) & 1u)) return false;
  if (ca && cb) {  // a trigger and a collider
    if (oa == ob) return false;
    // Ground and buildings never move: a volume resting on them would only cost narrowphase time.
    auto scenery = [](const ColliderEntry* e) {
      return e->desc.kind == ShapeDesc::Kind::Terrain || e->desc.kind == ShapeDesc::Kind::Mesh;
    };
    if (scenery(ca) || scenery(cb)) return false;
    // Parts of the same rigid body do not trigger each other; without a body on the first side the
    // pair is allowed.
    Rigidbody* ra = ca->collider->attachedRigidbody();
    return !ra || ra != cb->collider->attachedRigidbody();
  }
  // A body never collides with colliders of its own that it could not carry (concave meshes).
  if (ba && cb) return cb->collider->attachedRigidbody() != ba->rb;
  // The same rule with the sides swapped. Two dynamic bodies fall through and may collide.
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
  // A second query in the same phase, frame and step returns here without syncing. The idle phase
  // always syncs, as transforms can change there without any of these values moving on.
  if (!structureDirty && phase != "idle" && syncFrame == engine.frameCount() && syncStep == steps &&
      syncPhase == phase)
    return;
  Sync();
  syncFrame = engine.frameCount();
  syncStep = steps;
  syncPhase = phase;
}

void PhysicsWorld::Impl::Sync() {
  // isKinematic is a plain public field, so a switch is noticed only by comparing it with the copy
  // in the entry.
  for (auto& b : bodies)
    if (b->rb->isKinematic != b->kinematic) structureDirty = true;
  // Membership is settled first because SyncCollider picks the collision group from e.body.
  if (structureDirty) RebuildStructure();
  for (auto& e : colliders) SyncCollider(*e);
  if (structureDirty) {  // a hierarchy change seen just now
    RebuildStructure();
    for (auto& e : colliders) SyncCollider(*e);
  }
  for (auto& b : bodies) SyncBody(*b);
}

// Gives each collider the dynamic body that should carry it, or none. Characters, triggers,
// concave meshes, terrain and colliders of kinematic bodies get none.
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
    // The set of shapes changes for both the old and the new owner, so both are dropped.
    if (nb != e->body) {
      if (e->body) DropBody(*e->body);
      if (nb) DropBody(*nb);
      e->body = nb;
    }
  }
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine, *this)) {}
// Defined here because the header only declares Impl, and unique_ptr needs the full type to delete
// it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return ToEng(impl_->world.getGravity()); }
void PhysicsWorld::SetGravity(const Vec3& g) { impl_->world.setGravity(ToBt(g)); }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) throw std::out_of_range("layers are 0-31");
  Impl& im = *impl_;
  if (ignore) {
    // Both rows are written because PairAllowed reads just one of them.
    im.layerMatrix[a] &= ~(1u << b);
    im.layerMatrix[b] &= ~(1u << a);
  } else {
    im.layerMatrix[a] |= 1u << b;
    im.layerMatrix[b] |= 1u << a;
  }
  // Pairs are filtered when they form: re-add everything so existing pairs follow the matrix.
  for (auto& e : im.colliders) im.RemoveFromWorld(*e);
  for (auto& b2 : im.bodies) im.DropBody(*b2);
  // Also makes the next automatic sync run even within the same phase, which puts the removed
  // colliders back.
  im.structureDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !((impl_->layerMatrix[a] >> b) & 1u);
}

int PhysicsWorld::CollisionMaskOf(int layer) const {
  // Falls back to layer 0, as LayerOf does. A layer that collides with everything returns -1, all
  // bits set.
  if (layer < 0 || layer > 31) layer = 0;
  return int(impl_->layerMatrix[layer]);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::FixedStep(double dt) {
  Impl& im = *impl_;
  im.Sync();
  // Comes after the sync, so forces asked for before a body existed have a body to act on.
  for (auto& b : im.bodies) im.ApplyPending(*b, float(dt));
  // Bullet clamps only convex bodies' motion, not compound ones: a fast body takes smaller steps
  // so that it never sinks deep into what it lands on (deep contacts on a heightfield spin it).
  float fastest = 0;
  for (auto& b : im.bodies)
    if (b->body && b->body->isActive())
      fastest = std::max(fastest, float(b->body->getLinearVelocity().length()));
  // At 9 units per second and a dt of 0.02 the body travels 0.18, giving 3.6, rounded up to 4
  // steps. At 30 it would need 12 and gets 8.
  int substeps = std::clamp(int(std::ceil(fastest * dt / kMaxStepTravel)), 1, kMaxSubsteps);
  // With a maximum of 0 substeps Bullet advances by exactly dt instead of its own fixed step.
  if (substeps == 1)
    im.world.stepSimulation(btScalar(dt), 0);
  else
    im.world.stepSimulation(btScalar(dt), substeps, btScalar(dt / substeps));
  im.WriteBack();
  // Counted before the events, so the first automatic query in a trigger handler syncs again and
  // sees the new poses.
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

// ---------------------------------------------------------------- registration

void PhysicsWorld::AddCollider(Collider* c) {
  // Registering twice has no effect.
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
  // Keeps the entry alive while it is taken out of the list.
  std::unique_ptr<ColliderEntry> keep;
  if (it != im.colliders.end()) {
    keep = std::move(*it);
    im.colliders.erase(it);
  }
  im.structureDirty = true;
  // Whatever it was inside of (or had inside it), it has now left.
  std::vector<TriggerPair> exits;
  // Pairs are erased before any message goes out, since a handler may itself remove colliders and
  // change this map. A pair whose enter was not yet sent disappears silently.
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
  // Copied so that only later switches count as changes.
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
  // Colliders hold raw pointers to the body entry, so these are cleared before it is erased.
  for (auto& e : im.colliders)
    if (e->body == b) e->body = nullptr;
  rb->entry_ = nullptr;
  im.bodies.erase(std::find_if(im.bodies.begin(), im.bodies.end(), [b](auto& p) { return p.get() == b; }));
  im.structureDirty = true;
}

}  // namespace eng

#include "platform/physics/physics.h"

namespace eng {

// Looked up on every call, so it follows a change of the current engine.
PhysicsWorld& Physics::World() { return Engine::Current().Service<PhysicsWorld>(); }

}  // namespace eng
