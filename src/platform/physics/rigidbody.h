#pragma once
// A rigid body: makes the colliders on its object and below it (down to the next rigid body)
// move under physics as one body. A dynamic body writes its pose to the transform after each
// physics step; a kinematic one follows the transform and pushes dynamic bodies.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class PhysicsWorld;
struct BodyEntry;

enum class ForceMode {
  Force,           // newtons, over one physics step
  Acceleration,    // metres per second squared, over one step, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Axes a body may not move along or turn about.
enum RigidbodyConstraints : int {
  kFreezeNone = 0,
  kFreezePositionX = 1 << 1,
  kFreezePositionY = 1 << 2,
  kFreezePositionZ = 1 << 3,
  kFreezeRotationX = 1 << 4,
  kFreezeRotationY = 1 << 5,
  kFreezeRotationZ = 1 << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody : public Component {
  ENG_COMPONENT(Rigidbody)
 public:
  float mass = 1;  // kilograms; read before every step
  float drag = 0;  // linear: speed lost per second, as a fraction per unit
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = kFreezeNone;  // RigidbodyConstraints bits

  // Metres per second.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  // Degrees per second about each world axis.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& degreesPerSecond);
  // Centre of mass in world space (the object's position until the body exists).
  Vec3 worldCenterOfMass() const;

  // Applied at the next physics step.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Kinematic bodies: the pose to reach at the next step (set at once on the transform).
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  BodyEntry* entry_ = nullptr;
  // What was asked before the body existed or between steps.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};  // radians per second
  bool velocitySet_ = false, angularSet_ = false;
  Vec3 force_{0, 0, 0}, torque_{0, 0, 0};           // N, N·m, per step
  Vec3 impulse_{0, 0, 0}, torqueImpulse_{0, 0, 0};  // N·s, N·m·s
  bool wake_ = false, sleep_ = false;
};

}  // namespace eng
