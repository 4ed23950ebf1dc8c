#pragma once
// The physics world: one per engine (engine.Service<PhysicsWorld>()), owning the Bullet world
// behind a small interface. It steps in the engine's fixed steps: changed transforms go in,
// dynamic bodies come out, then trigger enter/exit events are sent. Queries see colliders
// where their transforms are (see SyncMode).
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/system.h"
#include "platform/physics/layers.h"

namespace eng {

class Engine;
class Collider;
class Rigidbody;
class CharacterController;
class Transform;
struct ColliderEntry;
struct BodyEntry;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct RaycastHit {
  Collider* collider = nullptr;
  // The collider's attached rigid body, or null.
  Rigidbody* rigidbody = nullptr;
  // The rigid body's transform when there is one, else the collider's.
  Transform* transform = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  // From the ray's origin (casts: how far the shape travelled).
  float distance = 0;
};

// When queries bring the world up to date with moved transforms.
enum class SyncMode {
  // Before a query unless nothing could have moved since the last sync: outside the frame loop
  // every query syncs; inside it, the first query of each phase and fixed step does.
  Auto,
  EveryQuery,  // before every query
  Manual,      // only in physics steps and SyncTransforms()
};

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  void FixedStep(double dt) override;
  int Order() const override { return -100; }

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  SyncMode syncMode = SyncMode::Auto;

  // Colliders on layers a and b neither collide nor report triggers to each other.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Bits of the layers that collide with `layer`.
  int CollisionMaskOf(int layer) const;

  // Brings every collider and kinematic body to its transform now.
  void SyncTransforms();

  // ---- queries (directions need not be unit length; zero directions hit nothing)
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
  // One hit per collider, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                     int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
  // Sweeps: colliders the shape already overlaps at the start are hit at distance 0.
  bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
               const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
               int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                  float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                  bool queryTriggers = false);
  // Capsule between the centres of its two caps.
  bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                   RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                   bool queryTriggers = false);
  // Colliders touching or inside the shape, in no particular order (each once).
  std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                    const Quat& orientation = Quat(1, 0, 0, 0),
                                    int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
  std::vector<Collider*> OverlapSphere(const Vec3& position, float radius,
                                       int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
  bool CheckSphere(const Vec3& position, float radius, int layerMask = kDefaultRaycastLayers,
                   bool queryTriggers = false);
  bool CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation = Quat(1, 0, 0, 0),
                int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);
  bool CheckCapsule(const Vec3& point1, const Vec3& point2, float radius,
                    int layerMask = kDefaultRaycastLayers, bool queryTriggers = false);

  // ---- state, for tests and diagnostics
  std::size_t colliderCount() const;  // colliders in the world
  std::size_t bodyCount() const;      // dynamic bodies
  std::size_t triggerPairCount() const;
  long stepCount() const;

  struct Impl;  // Bullet side, opaque outside the module

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  int MoveCharacter(CharacterController& cc, const Vec3& motion);
  Impl& impl() const { return *impl_; }
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
