/*
 * Builds a smooth or straight path through points and answers queries by distance along it. Build
 * samples the curve into two parallel tables, the curve parameter and the distance travelled up to
 * it. PositionAt brings a distance into range, turns it into a parameter through those tables and
 * evaluates the curve there. The parameter's whole part picks the segment and its fraction the
 * place within it.
 */
#include "platform/animation/curve.h"

#include <algorithm>
#include <cmath>

namespace eng {

int CurvePath::SegmentCount() const {
  int n = int(points_.size());
  if (n < 2) return 0;
  // Four points give three segments when open and four when closed, the last leading back to the
  // first point.
  return closed_ ? n : n - 1;
}

const Vec3& CurvePath::P(int i) const {
  int n = int(points_.size());
  // The second modulo handles negative indices: with 4 points, -1 becomes 3.
  if (closed_) return points_[std::size_t(((i % n) + n) % n)];
  return points_[std::size_t(std::clamp(i, 0, n - 1))];
}

void CurvePath::Build(const std::vector<Vec3>& points, bool closed, PathShape shape, int samplesPerSegment) {
  points_ = points;
  closed_ = closed && points.size() > 2;
  shape_ = shape;
  params_.clear();
  cumulative_.clear();
  if (points_.empty()) return;
  int segments = SegmentCount();
  // A straight segment is measured exactly by its two ends, so one sample is enough.
  int per = shape_ == PathShape::Linear ? 1 : std::max(1, samplesPerSegment);
  params_.push_back(0);
  cumulative_.push_back(0);
  Vec3 prev = PointAtParameter(0);
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= per; ++k) {
      float u = float(s) + float(k) / float(per);
      Vec3 p = PointAtParameter(u);
      params_.push_back(u);
      cumulative_.push_back(cumulative_.back() + glm::length(p - prev));
      prev = p;
    }
  }
}

Vec3 CurvePath::PointAtParameter(float u) const {
  if (points_.empty()) return Vec3(0);
  int segments = SegmentCount();
  if (segments == 0) return points_.front();
  u = std::clamp(u, 0.0f, float(segments));
  // At the very end, u = 3 with 3 segments, this keeps i at 2 with f = 1 instead of starting a
  // fourth segment.
  int i = std::min(int(std::floor(u)), segments - 1);
  float f = u - float(i);
  const Vec3& p1 = P(i);
  const Vec3& p2 = P(i + 1);
  if (shape_ == PathShape::Linear) return p1 + (p2 - p1) * f;

  // Open ends get a mirrored phantom point so the curve starts and ends on the real points.
  bool firstOpen = !closed_ && i == 0;
  bool lastOpen = !closed_ && i == segments - 1;
  Vec3 p0 = firstOpen ? p1 * 2.0f - p2 : P(i - 1);
  Vec3 p3 = lastOpen ? p2 * 2.0f - p1 : P(i + 2);

  // Centripetal knots (Barry and Goldman's pyramid).
  auto knot = [](const Vec3& a, const Vec3& b) {
    float d = std::sqrt(glm::length(b - a));
    // The lower bound keeps knots apart when points coincide, as the differences between them are
    // divisors below.
    return d < 1e-4f ? 1e-4f : d;
  };
  float t0 = 0;
  float t1 = t0 + knot(p0, p1);
  float t2 = t1 + knot(p1, p2);
  float t3 = t2 + knot(p2, p3);
  float t = t1 + (t2 - t1) * f;
  Vec3 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
  Vec3 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
  Vec3 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
  Vec3 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
  Vec3 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
  return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

float CurvePath::NormalizeDistance(float distance) const {
  float len = Length();
  if (len <= 0) return 0;
  if (closed_) {
    float d = std::fmod(distance, len);
    // fmod keeps the sign of its input: -3 on a loop of length 10 gives -3, then 7.
    return d < 0 ? d + len : d;
  }
  return std::clamp(distance, 0.0f, len);
}

float CurvePath::ParameterAt(float distance) const {
  if (cumulative_.size() < 2) return 0;
  float d = NormalizeDistance(distance);
  // Finds the first sample beyond d, so d lies between k - 1 and k. With distances 0, 2, 6 and
  // parameters 0, 0.5, 1, d = 3 gives k = 2, f = 0.25 and parameter 0.625.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
  if (it == cumulative_.end()) return params_.back();
  std::size_t k = std::size_t(it - cumulative_.begin());
  if (k == 0) return params_.front();
  float d0 = cumulative_[k - 1], d1 = cumulative_[k];
  float f = d1 > d0 ? (d - d0) / (d1 - d0) : 0;
  return params_[k - 1] + (params_[k] - params_[k - 1]) * f;
}

Vec3 CurvePath::PositionAt(float distance) const { return PointAtParameter(ParameterAt(distance)); }

Vec3 CurvePath::TangentAt(float distance) const {
  int segments = SegmentCount();
  if (segments == 0 || Length() <= 0) return kForward;
  float u = ParameterAt(distance);
  constexpr float h = 1e-3f;
  // The direction is the difference between two points just around u; on an open path the clamping
  // makes it one-sided at the ends.
  float lo = u - h, hi = u + h;
  if (!closed_) {
    lo = std::max(lo, 0.0f);
    hi = std::min(hi, float(segments));
  } else {
    // Evaluate across the seam by wrapping the parameter.
    auto wrap = [segments](float x) {
      float s = float(segments);
      x = std::fmod(x, s);
      return x < 0 ? x + s : x;
    };
    Vec3 d = PointAtParameter(wrap(hi)) - PointAtParameter(wrap(lo));
    float len = glm::length(d);
    if (len > 1e-7f) return d / len;
  }
  Vec3 d = PointAtParameter(hi) - PointAtParameter(lo);
  float len = glm::length(d);
  if (len > 1e-7f) return d / len;
  // When those two points coincide, the segment's chord gives the direction, and kForward if that
  // has no length either.
  int i = std::min(int(u), segments - 1);
  Vec3 chord = P(i + 1) - P(i);
  float cl = glm::length(chord);
  return cl > 1e-7f ? chord / cl : kForward;
}

}  // namespace eng
