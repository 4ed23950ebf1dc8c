/*
 * Decides whether a camera rail has room by testing its clearance box against the physics world.
 * The bullet variant sweeps the box forward over the given distance; the enemy variant tests it in
 * one place and ignores the distance. Both take just the centre and size from boxCollider, and log
 * an error when the rail is blocked.
 */
#include "weapons/path_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

void PathController::VisitFields(eng::FieldVisitor& v) {
  v.Visit("path", path);
  v.Visit("boxCollider", boxCollider);
}

void BulletPathController::VisitFields(eng::FieldVisitor& v) {
  PathController::VisitFields(v);
  v.Visit("mask", mask);
}

bool BulletPathController::CheckIfPathISClear(eng::Transform& target, float distance,
                                              const eng::Quat& orientation) {
  eng::Vec3 center = target.TransformPoint(boxCollider->center);
  eng::Vec3 half = boxCollider->size * 0.5f;
  eng::RaycastHit hit;
  // `mask` holds the layers to ignore, so its complement goes to the cast; a mask of 0 tests
  // against every layer.
  if (eng::Physics::BoxCast(center, half, target.forward(), hit, orientation, distance, ~mask)) {
    eng::Log::Error(hit.collider ? hit.collider->gameObject()->name : std::string("(unknown)"));
    return false;
  }
  return true;
}

void EnemyPathController::VisitFields(eng::FieldVisitor& v) {
  PathController::VisitFields(v);
  v.Visit("excludedMasks", excludedMasks);
}

bool EnemyPathController::CheckIfPathISClear(eng::Transform& target, float, const eng::Quat& orientation) {
  // The offset is added along the world axes, so unlike in the bullet variant it does not turn
  // with the target.
  eng::Vec3 center = target.position() + boxCollider->center;
  eng::Vec3 half = boxCollider->size * 0.5f;
  for (eng::Collider* c : eng::Physics::OverlapBox(center, half, orientation, eng::kAllLayers)) {
    int layer = c->gameObject()->layer;
    // The entries are layer numbers, not bits: 8 means layer 8. With an empty list nothing blocks
    // the rail.
    if (std::find(excludedMasks.begin(), excludedMasks.end(), layer) != excludedMasks.end()) {
      eng::Log::Error("not free");
      return false;
    }
  }
  return true;
}
