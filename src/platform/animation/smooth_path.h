#pragma once
// A camera rail: a smooth path through waypoints given in the object's local space. Carts
// ride it by distance; the rail may move (a rail carried by a bullet) and carts follow.
#include <vector>

#include "platform/animation/curve.h"
#include "platform/core/component.h"

namespace eng {

class SmoothPath : public Component {
  ENG_COMPONENT(SmoothPath)
 public:
  std::vector<Vec3> waypoints;  // local space
  bool looped = false;          // the last waypoint joins the first
  PathShape shape = PathShape::CatmullRom;

  // Length in world units (the object's scale included).
  float PathLength() const;
  // A distance clamped to [0, PathLength] (wrapped on a looped path).
  float StandardizeDistance(float distance) const;
  // World position and unit direction of travel at a distance along the path.
  Vec3 EvaluatePosition(float distance) const;
  Vec3 EvaluateTangent(float distance) const;
  // Facing along the path with `up` as near to straight up as possible.
  Quat EvaluateOrientation(float distance, const Vec3& up = kUp) const;

  void VisitFields(FieldVisitor& v) override;

 private:
  const CurvePath& Curve() const;
  mutable CurvePath curve_;
  mutable std::vector<Vec3> builtFrom_;
  mutable Vec3 builtScale_{0};
  mutable bool builtLooped_ = false;
  mutable PathShape builtShape_ = PathShape::CatmullRom;
  mutable bool built_ = false;
};

}  // namespace eng
