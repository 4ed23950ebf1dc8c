// Dynamic bodies: built from their colliders, fed their pending forces, written back after a step.
#include <algorithm>
#include <cmath>

#include "physics_internal.h"

namespace eng {
namespace {

// Uses the shape's local bounding box as its volume, so a sphere of radius 1 counts as 8, not
// about 4.19. The floor keeps the total that BuildBody divides by above zero.
float ShapeVolume(const btCollisionShape& s) {
  btVector3 mn, mx;
  s.getAabb(btTransform::getIdentity(), mn, mx);
  btVector3 d = mx - mn;
  return std::max(1e-6f, float(d.x() * d.y() * d.z()));
}

}  // namespace

// Saves the speeds in the Rigidbody before the body goes, so the next BuildBody can restore them.
// A speed that is set but not yet applied wins over the simulated one.
void PhysicsWorld::Impl::DropBody(BodyEntry& b) {
  if (b.body) {
    Rigidbody& rb = *b.rb;
    if (!rb.velocitySet_) rb.velocity_ = ToEng(b.body->getLinearVelocity());
    if (!rb.angularSet_) rb.angularVelocity_ = ToEng(b.body->getAngularVelocity());
    rb.velocitySet_ = rb.angularSet_ = true;
    // The world holds a raw pointer, so the body leaves it before being freed; the shapes are
    // freed after the body that points to them.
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
  // A kinematic object gets no Bullet body; saved speeds wait in the Rigidbody until a dynamic one
  // is built.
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

  // Bullet treats zero mass as static, hence the floor.
  float mass = std::max(rb.mass, 1e-4f);
  btCollisionShape* shape = nullptr;
  btVector3 inertia;
  b.principal = btTransform::getIdentity();
  if (b.children.empty()) {
    // No colliders: it still falls, through everything.
    b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
    // A solid unit cube has inertia m/12 * (1 + 1) = m/6 about each axis.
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
    // Shares the mass by volume: volumes 8 and 2 with mass 5 get 4 and 1.
    for (auto& m : masses) m = mass * m / total;
    b.compound->calculatePrincipalAxisTransform(masses.data(), b.principal, inertia);
    // Bullet wants the body's origin at the centre of mass with axes along the principal ones.
    // Shifting the children by the inverse leaves them in place once the body's pose includes
    // `principal`.
    btTransform pinv = b.principal.inverse();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i)
      b.compound->updateChildTransform(i, pinv * b.compound->getChildTransform(i), false);
    b.compound->recalculateLocalAabb();
    shape = b.compound.get();
    // Kept per unit of mass, so SyncBody can change the mass by scaling alone.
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
  // Without this flag addRigidBody would give the body the world's gravity; ApplyPending sets it
  // from useGravity instead.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  if (b.compound) {
    // Fast falls (a flyer dropping out of the sky) must not tunnel through the terrain.
    // The swept sphere sits inside the body: from the centre of mass to its nearest face.
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    // Extents of 0.5, 1 and 2 around the centre give 0.5: a threshold of 0.05 and a swept radius
    // of 0.45.
    float inner = std::max(0.01f, float(std::min({-mn.x(), -mn.y(), -mn.z(), mx.x(), mx.y(), mx.z()})));
    b.body->setCcdMotionThreshold(std::min(0.05f, inner));
    b.body->setCcdSweptSphereRadius(inner * 0.9f);
  }
  world.addRigidBody(b.body.get(), kBodyGroup, b.children.empty() ? 0 : (kStaticGroup | kBodyGroup));
  if (rb.velocitySet_) b.body->setLinearVelocity(ToBt(rb.velocity_));
  if (rb.angularSet_) b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  rb.velocitySet_ = rb.angularSet_ = false;
  // Stores the unclamped value, because SyncBody compares it with rb.mass.
  b.mass = rb.mass;
  bool reparented = false;
  // Records the current pose, so the next SyncBody doesn't take it for a move by game code.
  b.chain.clear();
  ChainChanged(t, b.chain, reparented);
  b.dirty = false;
}

// Reads the colliders' `pos` and `rot`, so those must be up to date before this runs.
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
      // The absolute value is needed because q and -q are the same rotation. The cached pose
      // changes only past the tolerance, so slow drift adds up until it is applied.
      if (glm::length(lp - cp) < 1e-4f && std::fabs(glm::dot(lr, cr)) > 1 - 1e-6f) continue;
      cp = lp;
      cr = lr;
      b.compound->updateChildTransform(int(i), pinv * ToBt(lp, lr), false);
      any = true;
    }
    // Only the geometry follows; `principal` and `unitInertia` stay as BuildBody computed them.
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
  // Forces become impulses over the step: 10 for 0.02 s adds 0.2. Clearing them afterwards makes
  // each count once.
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
    // Drag 2 at dt 0.02 keeps 0.96, so d = 1 - 0.96^50, about 0.87, and Bullet's (1 - d)^0.02
    // gives 0.96 again. Once drag * dt reaches 1, the body stops.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
  };
  body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  // Bullet turns this acceleration into a force using the current mass, so it must follow any mass
  // change in SyncBody.
  body.setGravity(rb.useGravity ? world.getGravity() : btVector3(0, 0, 0));
  int c = rb.constraints;
  body.setLinearFactor(
      btVector3(c & kFreezePositionX ? 0 : 1, c & kFreezePositionY ? 0 : 1, c & kFreezePositionZ ? 0 : 1));
  body.setAngularFactor(
      btVector3(c & kFreezeRotationX ? 0 : 1, c & kFreezeRotationY ? 0 : 1, c & kFreezeRotationZ ? 0 : 1));
  if (rb.wake_) body.activate(true);
  // Comes last so that sleep overrides a wake or an impulse from the same step.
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
    // Undoes the `principal` offset to get from the centre of mass back to the object's pose.
    btTransform xf = b->body->getWorldTransform() * b->principal.inverse();
    Transform& t = b->object->transform();
    t.SetPosition(ToEng(xf.getOrigin()));
    t.SetRotation(glm::normalize(ToEng(xf.getRotation())));
    bool reparented = false;
    // Refreshes the cached chain; otherwise SyncBody would see the solver's own motion as a
    // teleport.
    ChainChanged(t, b->chain, reparented);
  }
}

}  // namespace eng
