/*
 * Converts between degrees, axes, directions and quaternions, and supplies small stepping and
 * clamping helpers. Euler and EulerAngles are a pair and have to agree on the rotation order.
 */
#include "platform/core/math.h"

#include <cmath>
#include <glm/gtx/euler_angles.hpp>

namespace eng {

Quat Euler(const Vec3& d) {
  Vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

static float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // Adding 360 to a tiny negative such as -0.00001 rounds to 360 in float, so values this close to
  // a full turn become 0.
  if (w >= 359.9995f) w = 0;
  return w;
}

Vec3 EulerAngles(const Quat& q) {
  float yaw, pitch, roll;
  // YXZ matches the product in Euler; another order would give angles that rebuild a different
  // rotation.
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), yaw, pitch, roll);
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 u = up;
  // An up nearly parallel to forward makes the cross product almost zero, with no usable
  // direction. Looking straight up with up = kUp, f.y is 1, so kForward takes its place.
  if (std::fabs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::fabs(f.y) < 0.9f ? kUp : kForward;
  Vec3 r = glm::normalize(glm::cross(u, f));
  u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
  Vec3 d = to - from;
  float len = glm::length(d);
  if (len <= maxStep || len == 0) return to;
  return from + d / len * maxStep;
}

float MoveTowards(float from, float to, float maxStep) {
  if (std::fabs(to - from) <= maxStep) return to;
  return from + (to > from ? maxStep : -maxStep);
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float InverseLerp(float a, float b, float v) { return a == b ? 0 : Clamp01((v - a) / (b - a)); }

// Shortest signed turn: from 350 to 10 the difference is -340, and adding 360 gives 20.
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace eng
