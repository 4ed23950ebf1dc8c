#pragma once
// A walking capsule moved by game code rather than by forces: Move sweeps it through the
// world, sliding along walls, climbing slopes up to slopeLimit and steps up to stepOffset.
// It is a collider too (upright capsule), so rays hit it and triggers see it.
#include "platform/physics/collider.h"

namespace eng {

enum CollisionFlags : int {
  kCollidedNone = 0,
  kCollidedSides = 1,
  kCollidedAbove = 2,
  kCollidedBelow = 4,
};

class CharacterController : public Collider {
  ENG_COMPONENT(CharacterController)
 public:
  float slopeLimit = 45;      // degrees: steeper surfaces are walls
  float stepOffset = 0.3f;    // metres: ledges up to this height are stepped onto
  float skinWidth = 0.08f;    // metres kept between the capsule and what it touches
  float minMoveDistance = 0;  // moves shorter than this are ignored
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;  // total, both caps included

  // Moves by `motion` (world metres) and returns which sides touched something.
  int Move(const Vec3& motion);
  // Walks at `speed` (world metres per second; y ignored) for this frame, with gravity.
  // Returns isGrounded.
  bool SimpleMove(const Vec3& speed);

  // Touched the ground during the last move.
  bool isGrounded() const { return grounded_; }
  int collisionFlags() const { return flags_; }
  // Actual speed of the last move, metres per second.
  Vec3 velocity() const { return velocity_; }

  ShapeDesc Describe() const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
  int flags_ = kCollidedNone;
  Vec3 velocity_{0, 0, 0};
  float fallSpeed_ = 0;  // SimpleMove's gravity
};

}  // namespace eng
