#pragma once
// Camera rails of the bullet-time sequence, each with a clearance box that must be free of
// obstacles before the rail is used.
#include <vector>

#include "platform/animation/smooth_path.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

class PathController : public eng::Component {
 public:
  eng::Ref<eng::SmoothPath> path;
  // The clearance volume. Kept disabled on the templates: it is a shape to test, not a body.
  eng::Ref<eng::BoxCollider> boxCollider;

  void VisitFields(eng::FieldVisitor& v) override;

  // Whether the rail may be used for a shot seen from `target`.
  virtual bool CheckIfPathISClear(eng::Transform& target, float distance, const eng::Quat& orientation) = 0;
};

// A rail carried by the bullet: the box sweeps along the flight.
class BulletPathController : public PathController {
  ENG_COMPONENT(BulletPathController)
 public:
  int mask = 0;  // layers the sweep ignores

  void VisitFields(eng::FieldVisitor& v) override;
  bool CheckIfPathISClear(eng::Transform& target, float distance, const eng::Quat& orientation) override;
};

// A rail placed at the target: the box must not overlap anything on the listed layers.
class EnemyPathController : public PathController {
  ENG_COMPONENT(EnemyPathController)
 public:
  // Layer numbers whose colliders block the rail (compared with each collider's layer).
  std::vector<int> excludedMasks;

  void VisitFields(eng::FieldVisitor& v) override;
  bool CheckIfPathISClear(eng::Transform& target, float distance, const eng::Quat& orientation) override;
};
