#pragma once
// Moves its object along a path of points: flying creatures circling a level, a vehicle's
// opening drive.
#include <vector>

#include "platform/animation/curve.h"
#include "platform/animation/tween.h"

namespace eng {

class PathTween : public Tween {
  ENG_COMPONENT(PathTween)
 public:
  PathTween();

  std::vector<Vec3> points;  // world space, or the parent's space with localSpace
  PathShape shape = PathShape::CatmullRom;
  bool closed = false;            // the last point joins the first (a circuit)
  bool startFromCurrent = false;  // the object's position when a run starts is the first point
  bool localSpace = false;
  bool speedBased = false;  // `speed` in units per second sets the time per loop, not `duration`
  float speed = 5;
  bool orientToPath = false;  // turn the object's forward along the direction of travel
  Vec3 up{0, 1, 0};

  // Length of the path the object follows (includes the start point with startFromCurrent).
  float PathLength();
  // Where the object would be at eased progress p.
  Vec3 PositionAt(float p);

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Capture() override;
  void Apply(float p) override;
  float LoopDuration() const override;

 private:
  void Rebuild();
  CurvePath curve_;
  std::vector<Vec3> built_;  // the points the curve was built from
  bool builtClosed_ = false;
  PathShape builtShape_ = PathShape::CatmullRom;
  bool hasStart_ = false;
  Vec3 start_{0};
};

}  // namespace eng
