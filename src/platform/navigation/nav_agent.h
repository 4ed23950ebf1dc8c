#pragma once
// A navigation agent: moves its object over the navigation mesh towards a destination on game
// time, snapping it to the mesh surface and turning it towards its motion. Registers with
// the NavMeshSystem while enabled; placed off the mesh (or before a bake) it attaches itself
// to the nearest mesh point as soon as there is one.
#include <cstdint>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class NavMeshSystem;

class NavMeshAgent : public Component {
  ENG_COMPONENT(NavMeshAgent)
 public:
  float speed = 3.5f;           // top speed, units per second
  float angularSpeed = 120.0f;  // top turning speed, degrees per second
  float acceleration = 8.0f;    // units per second squared
  float stoppingDistance = 0;   // stop this far from the destination
  float radius = 0.5f;
  float height = 2.0f;
  float baseOffset = 0;        // the object's pivot sits this far above the mesh
  bool autoBraking = true;     // slow down to stop at the destination
  bool isStopped = false;      // hold still, keeping the path (cleared: drive on along it)
  bool updateRotation = true;  // turn the object towards its motion

  // Heads for the mesh point nearest target. False (and an error in the log) when the agent
  // is disabled or not on a mesh; false when no mesh point is near target.
  bool SetDestination(const Vec3& target);
  // The last destination set, or the object's position when there is none.
  Vec3 destination() const;
  // A path is being computed for the latest destination.
  bool pathPending() const;
  // Distance along the path to its end; 0 with no destination; infinity when unknown (pending,
  // failed or off the mesh).
  float remainingDistance() const;
  bool hasPath() const;
  // The point the agent is steering towards (the next corner of its path).
  Vec3 steeringTarget() const;
  Vec3 velocity() const;
  bool isOnNavMesh() const;
  // Moves the agent (and its object) to the mesh point nearest pos, dropping its path.
  bool Warp(const Vec3& pos);
  // Forgets the destination; the agent slows to a stop.
  void ResetPath();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class NavMeshSystem;
  bool attached() const;
  bool TryAttach();
  void Detach(bool removeFromCrowd);
  void RequestTarget();
  // Heads for target (on the mesh): slides the path end, waits for the plan under way, or plans anew.
  bool Aim(const Vec3& target);
  void PreStep(double dt);
  void PostStep(double dt);
  float DistanceToEndFromCorners(bool& endVisible) const;

  NavMeshSystem* system_ = nullptr;
  int crowdIndex_ = -1;
  std::uint64_t generation_ = 0;
  bool hasDestination_ = false;
  bool arrived_ = false;   // reached the end of the current path once
  bool retarget_ = false;  // destination changed while a plan was under way
  Vec3 destination_{0, 0, 0};
  Vec3 written_{0, 0, 0};  // where the agent last put its object
  // Placement that failed, so that an agent off the mesh retries only once it moved.
  bool attachFailed_ = false;
  bool waitingForSlot_ = false;  // it failed because the crowd was full
  Vec3 failedAt_{0, 0, 0};
  std::uint64_t failedGeneration_ = 0;
  // Crowd parameters last sent, to send only changes.
  float sentSpeed_ = -1, sentAccel_ = -1, sentRadius_ = -1, sentHeight_ = -1;
  unsigned char sentFlags_ = 0;
};

}  // namespace eng
