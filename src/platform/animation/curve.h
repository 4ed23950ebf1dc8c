#pragma once
// A curve through points, measured by distance along it, shared by camera rails and path tweens.
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class PathShape {
  Linear,      // straight segments between the points
  CatmullRom,  // a smooth curve through every point (centripetal, so it never loops on itself)
};

class CurvePath {
 public:
  // Rebuilds the distance table. An open curve through n points has n - 1 segments, a closed
  // one n (the last point joins the first).
  void Build(const std::vector<Vec3>& points, bool closed, PathShape shape, int samplesPerSegment = 24);

  bool empty() const { return points_.empty(); }
  bool closed() const { return closed_; }
  int SegmentCount() const;
  // Total length along the curve.
  float Length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }

  // Distance is clamped to [0, Length] on an open curve and wraps on a closed one.
  float NormalizeDistance(float distance) const;
  Vec3 PositionAt(float distance) const;
  // Unit direction of travel; kForward on a curve without length.
  Vec3 TangentAt(float distance) const;
  // Point at segment parameter u: 0 is the first point, 1 the second, and so on.
  Vec3 PointAtParameter(float u) const;

 private:
  float ParameterAt(float distance) const;
  const Vec3& P(int i) const;

  std::vector<Vec3> points_;
  bool closed_ = false;
  PathShape shape_ = PathShape::CatmullRom;
  std::vector<float> params_;      // u of each sample
  std::vector<float> cumulative_;  // distance from the start to each sample
};

}  // namespace eng
