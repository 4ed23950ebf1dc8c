/*
 * Moves the object by turning eased progress into a distance along a cached curve. The length,
 * position and Apply calls all go through Rebuild first, so edits to the points, shape or closed
 * flag show at the next use.
 */
#include "platform/animation/tween_path.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace eng {

PathTween::PathTween() { ease = Ease::Linear; }

void PathTween::Rebuild() {
  std::vector<Vec3> pts;
  pts.reserve(points.size() + 1);
  // Before the first Capture there is no start point, and the curve covers the given points alone.
  if (startFromCurrent && hasStart_) pts.push_back(start_);
  pts.insert(pts.end(), points.begin(), points.end());
  // The compared list includes the start, so a newly captured position also causes a rebuild.
  if (pts == built_ && closed == builtClosed_ && shape == builtShape_ && !curve_.empty()) return;
  built_ = pts;
  builtClosed_ = closed;
  builtShape_ = shape;
  curve_.Build(pts, closed, shape);
}

float PathTween::PathLength() {
  Rebuild();
  return curve_.Length();
}

Vec3 PathTween::PositionAt(float p) {
  Rebuild();
  return curve_.PositionAt(p * curve_.Length());
}

void PathTween::Capture() {
  Transform& t = transform();
  start_ = localSpace ? t.localPosition : t.position();
  hasStart_ = true;
}

float PathTween::LoopDuration() const {
  if (!speedBased) return duration;
  // The base class takes 0 as nothing to run over and shows the loop's end at once.
  if (speed <= 0) return 0;
  // Measuring may rebuild the curve, hence the cast. 20 units at speed 5 take 4 seconds.
  return const_cast<PathTween*>(this)->PathLength() / speed;
}

void PathTween::Apply(float p) {
  Rebuild();
  if (curve_.empty()) return;
  float len = curve_.Length();
  // A closed circuit ends where it began; wrap exactly so the last frame is not a jump.
  float d = p * len;
  if (closed && p >= 1) d = 0;
  Vec3 pos = curve_.PositionAt(d);
  Transform& t = transform();
  if (localSpace)
    t.localPosition = pos;
  else
    t.SetPosition(pos);
  if (orientToPath && len > 0) {
    Vec3 dir = curve_.TangentAt(d);
    if (reversed()) dir = -dir;  // running backwards on a yoyo loop
    Quat q = LookRotation(dir, up);
    if (localSpace)
      t.localRotation = q;
    else
      t.SetRotation(q);
  }
}

void PathTween::VisitFields(FieldVisitor& v) {
  Tween::VisitFields(v);
  v.Visit("points", points);
  v.Visit("shape", shape);
  v.Visit("closed", closed);
  v.Visit("startFromCurrent", startFromCurrent);
  v.Visit("localSpace", localSpace);
  v.Visit("speedBased", speedBased);
  v.Visit("speed", speed);
  v.Visit("orientToPath", orientToPath);
}

}  // namespace eng
