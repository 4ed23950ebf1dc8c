/*
 * Answers distance queries about a rail through a curve cached in scaled local space. Each query
 * goes through Curve(), which rebuilds when an input differs from the last build; the evaluators
 * then apply the current rotation and position, so moving the rail alone needs no rebuild.
 */
#include "platform/animation/smooth_path.h"

#include "platform/core/transform.h"

namespace eng {

// The curve is built on the waypoints scaled by the object's scale, so that distances are
// world distances; rotation and position are applied on evaluation.
const CurvePath& SmoothPath::Curve() const {
  Vec3 scale = transform().lossyScale();
  // The public fields can change without notice, so they are compared by value on each call.
  if (!built_ || scale != builtScale_ || looped != builtLooped_ || shape != builtShape_ ||
      waypoints != builtFrom_) {
    std::vector<Vec3> scaled;
    scaled.reserve(waypoints.size());
    for (const Vec3& w : waypoints) scaled.push_back(w * scale);
    curve_.Build(scaled, looped, shape);
    builtFrom_ = waypoints;
    builtScale_ = scale;
    builtLooped_ = looped;
    builtShape_ = shape;
    built_ = true;
  }
  return curve_;
}

float SmoothPath::PathLength() const { return Curve().Length(); }

float SmoothPath::StandardizeDistance(float distance) const { return Curve().NormalizeDistance(distance); }

Vec3 SmoothPath::EvaluatePosition(float distance) const {
  const CurvePath& c = Curve();
  const Transform& t = transform();
  // Scale is left out here: under scale 2 a waypoint (1, 0, 0) is already (2, 0, 0) in the curve.
  return t.position() + t.rotation() * c.PositionAt(distance);
}

Vec3 SmoothPath::EvaluateTangent(float distance) const {
  const CurvePath& c = Curve();
  return transform().rotation() * c.TangentAt(distance);
}

Quat SmoothPath::EvaluateOrientation(float distance, const Vec3& up) const {
  return LookRotation(EvaluateTangent(distance), up);
}

void SmoothPath::VisitFields(FieldVisitor& v) {
  v.Visit("waypoints", waypoints);
  v.Visit("looped", looped);
  v.Visit("shape", shape);
  // A local copy, so a visitor that writes to it changes nothing.
  float len = waypoints.empty() ? 0 : PathLength();
  v.Visit("pathLength", len);  // read only
}

}  // namespace eng
