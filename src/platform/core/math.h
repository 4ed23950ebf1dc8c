#pragma once
// Vector maths in the engine's convention: Y up, X right, Z forward (left-handed, like most
// game engines); angles in degrees at the API, rotations as quaternions.
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

// Rotation from Euler angles in degrees, applied roll (Z), then pitch (X), then yaw (Y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
// The inverse of Euler(): each angle in [0, 360).
Vec3 EulerAngles(const Quat& q);
// Rotation by degrees about an axis.
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close as possible to `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

float Distance(const Vec3& a, const Vec3& b);
Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep);
float MoveTowards(float from, float to, float maxStep);
float Clamp01(float v);
float InverseLerp(float a, float b, float v);
float DeltaAngle(float from, float to);
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

}  // namespace eng
