/*
 * Takes what game code asks of a rigid body and passes it on to Bullet. Until a body exists behind
 * entry_, velocities wait in members with a flag raised; afterwards they go straight to the body
 * and the flag drops. Forces and torques are summed in members instead, those lasting a step kept
 * apart from those acting at once. Enabling hands the component to PhysicsWorld and disabling
 * takes it back.
 */
#include "platform/physics/rigidbody.h"

#include "physics_internal.h"

namespace eng {
namespace {

btRigidBody* BodyOf(BodyEntry* e) { return e ? e->body.get() : nullptr; }

}  // namespace

Vec3 Rigidbody::velocity() const {
  // A value still waiting in velocity_ wins over the body's own, so a caller reads back what it
  // last set.
  if (auto* b = BodyOf(entry_); b && !velocitySet_) return ToEng(b->getLinearVelocity());
  return isKinematic ? Vec3(0) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  velocitySet_ = true;
  if (auto* b = BodyOf(entry_)) {
    b->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect.
    b->activate(true);
    velocitySet_ = false;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  Vec3 w = angularVelocity_;
  if (auto* b = BodyOf(entry_); b && !angularSet_) w = ToEng(b->getAngularVelocity());
  return isKinematic ? Vec3(0) : glm::degrees(w);
}

void Rigidbody::SetAngularVelocity(const Vec3& degreesPerSecond) {
  angularVelocity_ = glm::radians(degreesPerSecond);
  angularSet_ = true;
  if (auto* b = BodyOf(entry_)) {
    b->setAngularVelocity(ToBt(angularVelocity_));
    b->activate(true);
    angularSet_ = false;
  }
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (auto* b = BodyOf(entry_)) return ToEng(b->getCenterOfMassPosition());
  return gameObject() ? transform().position() : Vec3(0);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass turns it into newtons: 3 m/s² on a 2 kg body adds 6 N. The mass used
      // is the one at the call.
      force_ += force * mass;
      break;
    case ForceMode::Impulse:
      impulse_ += force;
      break;
    case ForceMode::VelocityChange:
      impulse_ += force * mass;
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  AddForce(force, mode);
  Vec3 arm = position - worldCenterOfMass();
  Vec3 t = glm::cross(
      arm, mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange ? force * mass : force);
  // The torque must land in the same kind of sum AddForce chose for the force, or push and turn
  // would act over different times.
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    torque_ += t;
  else
    torqueImpulse_ += t;
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  // Mass-independent modes scale by the body's inertia about each axis.
  Vec3 inertia(mass);
  // unitInertia is per kilogram: 0.4 with mass 5 gives 2, so an angular acceleration of 3 adds a
  // torque of 6. Without an entry, mass alone is used.
  if (entry_) inertia = ToEng(entry_->unitInertia) * mass;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      torque_ += torque * inertia;
      break;
    case ForceMode::Impulse:
      torqueImpulse_ += torque;
      break;
    case ForceMode::VelocityChange:
      torqueImpulse_ += torque * inertia;
      break;
  }
}

void Rigidbody::MovePosition(const Vec3& position) { transform().SetPosition(position); }
void Rigidbody::MoveRotation(const Quat& rotation) { transform().SetRotation(rotation); }

bool Rigidbody::IsSleeping() const {
  auto* b = BodyOf(entry_);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
  if (auto* b = BodyOf(entry_)) b->activate(true);
  wake_ = true;
}

// Only recorded here; what IsSleeping reports does not change during this call.
void Rigidbody::Sleep() { sleep_ = true; }

void Rigidbody::VisitFields(FieldVisitor& v) {
  v.Visit("mass", mass);
  v.Visit("drag", drag);
  v.Visit("angularDrag", angularDrag);
  v.Visit("useGravity", useGravity);
  v.Visit("isKinematic", isKinematic);
  v.Visit("constraints", constraints);
}

void Rigidbody::OnEnable() { engine().Service<PhysicsWorld>().AddBody(this); }

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}

}  // namespace eng
