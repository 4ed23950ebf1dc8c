/*
 * Forwards static calls to the world of whichever engine is current and keeps no state of its own.
 * A call looks the world up again, so nothing here goes stale when the current engine changes.
 * Queries fill in default arguments here and pass the full list on; the world then decides whether
 * to sync with the scene before it answers. Including this header also brings in the collider,
 * rigid body and character controller types that the results refer to.
 */
#pragma once
// Physics for game code: the current engine's world through static functions, plus every
// physics component.
#include <vector>

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace eng {

// The defaults leave out triggers and the "Ignore Raycast" layer: ~(1 << 2) has each bit set but
// bit 2. A mask of 0 accepts nothing, while kAllLayers accepts all 32 layers.
class Physics {
 public:
  // The current engine's world (created on first use).
  static PhysicsWorld& World();

  // Gravity belongs to the world, so a change reaches the bodies that use gravity at the next
  // physics step, when it is handed to each one again.
  static Vec3 gravity() { return World().gravity(); }
  static void SetGravity(const Vec3& g) { World().SetGravity(g); }
  // Works both ways round: (3, 5) and (5, 3) are the same pair. Throws std::out_of_range for
  // layers outside 0-31.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true) {
    World().IgnoreLayerCollision(a, b, ignore);
  }
  // Out-of-range layers give false here; they do not throw as the setter does.
  static bool GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }
  // Needed after moving objects by hand when later queries in the same phase must see the new
  // poses.
  static void SyncTransforms() { World().SyncTransforms(); }

  // `hit` is written just when the result is true. The direction need not be unit length, but a
  // zero one finds nothing.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                      bool queryTriggers = false) {
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
  }
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, bool queryTriggers = false) {
    // The hit is still worked out in full and then dropped, so this form costs as much as the one
    // above.
    RaycastHit hit;
    return World().Raycast(origin, direction, hit, maxDistance, layerMask, queryTriggers);
  }
  // Nearest first, with at most one hit per collider.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers,
                                            bool queryTriggers = false) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, queryTriggers);
  }
  // A collider the box already overlaps at the start counts as a hit at distance 0.
  static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction, RaycastHit& hit,
                      const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, bool queryTriggers = false) {
    return World().BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, layerMask,
                           queryTriggers);
  }
  // The orientation comes before the distance, so a caller who wants to limit the distance has to
  // pass both.
  static bool BoxCast(const Vec3& center, const Vec3& halfExtents, const Vec3& direction,
                      const Quat& orientation = Quat(1, 0, 0, 0), float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers, bool queryTriggers = false) {
    RaycastHit hit;
    return World().BoxCast(center, halfExtents, direction, hit, orientation, maxDistance, layerMask,
                           queryTriggers);
  }
  static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                         bool queryTriggers = false) {
    return World().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, queryTriggers);
  }
  // The points are the centres of the end spheres: points 1 apart with radius 0.5 make a capsule 2
  // long.
  static bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                          RaycastHit& hit, float maxDistance = kInfinity,
                          int layerMask = kDefaultRaycastLayers, bool queryTriggers = false) {
    return World().CapsuleCast(point1, point2, radius, direction, hit, maxDistance, layerMask, queryTriggers);
  }
  static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation = Quat(1, 0, 0, 0),
                                           int layerMask = kDefaultRaycastLayers,
                                           bool queryTriggers = false) {
    return World().OverlapBox(center, halfExtents, orientation, layerMask, queryTriggers);
  }
  static std::vector<Collider*> OverlapSphere(const Vec3& position, float radius,
                                              int layerMask = kDefaultRaycastLayers,
                                              bool queryTriggers = false) {
    return World().OverlapSphere(position, radius, layerMask, queryTriggers);
  }
  static bool CheckSphere(const Vec3& position, float radius, int layerMask = kDefaultRaycastLayers,
                          bool queryTriggers = false) {
    return World().CheckSphere(position, radius, layerMask, queryTriggers);
  }
  static bool CheckBox(const Vec3& center, const Vec3& halfExtents,
                       const Quat& orientation = Quat(1, 0, 0, 0), int layerMask = kDefaultRaycastLayers,
                       bool queryTriggers = false) {
    return World().CheckBox(center, halfExtents, orientation, layerMask, queryTriggers);
  }
  static bool CheckCapsule(const Vec3& point1, const Vec3& point2, float radius,
                           int layerMask = kDefaultRaycastLayers, bool queryTriggers = false) {
    return World().CheckCapsule(point1, point2, radius, layerMask, queryTriggers);
  }
};

}  // namespace eng
