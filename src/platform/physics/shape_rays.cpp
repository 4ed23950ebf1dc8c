/*
 * Finds the first point where a segment meets a sphere, capsule, box or height grid, as a fraction
 * of its length plus a unit normal. The convex path moves the segment into the shape's own space,
 * solves it there with a helper per shape, then rotates the normal back to the world. Helpers
 * leave the direction unnormalised, so their t is already the world fraction, and their normals
 * may have any length until the caller scales them. The grid path stays in world space, walking
 * cells in ray order and stopping at the first one with a hit.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "shape_rays_internal.h"

namespace eng {
namespace {

constexpr float kParallel = 1e-12f;

// Entry of the segment lf + t d (t in 0..1) into a sphere of radius r round c; false when it
// misses, enters behind the start or beyond the end.
bool EnterSphere(const btVector3& lf, const btVector3& d, const btVector3& c, float r, float& t) {
  // Solves a t^2 + 2 b t + k = 0 and takes the smaller root, the entry. From x = -5 with d = 10
  // along x and r = 1: a = 100, b = -50, k = 24, disc = 100, so t = (50 - 10) / 100 = 0.4, which
  // is x = -1.
  btVector3 m = lf - c;
  float a = d.dot(d), b = m.dot(d), k = m.dot(m) - r * r;
  // Written as a negated comparison so that a NaN length is rejected along with a zero one, before
  // the division.
  if (!(a > kParallel)) return false;
  float disc = b * b - a * k;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t >= 0 && t <= 1;
}

ShapeRay RaySphere(float r, const btVector3& lf, const btVector3& d, float& t, btVector3& n) {
  if (lf.length2() < r * r) return ShapeRay::Miss;
  if (!EnterSphere(lf, d, btVector3(0, 0, 0), r, t)) return ShapeRay::Miss;
  // The centre is the origin, so the hit point itself serves as the outward normal, of length r.
  n = lf + d * t;
  return ShapeRay::Hit;
}

// A capsule is the union of a cylinder and two spheres: a ray from outside enters it where it
// first enters any of them.
ShapeRay RayCapsule(float r, float half, int axis, const btVector3& lf, const btVector3& d, float& t,
                    btVector3& n) {
  btVector3 tip(0, 0, 0);
  tip[axis] = half;
  float along = std::clamp(float(lf[axis]), -half, half);
  btVector3 nearest(0, 0, 0);
  nearest[axis] = along;
  // Without this, a ray starting in the middle would hit a cap sphere from within: r = 1, half =
  // 3, start at the centre and d = 10 along the axis would report t = 0.2.
  if ((lf - nearest).length2() < r * r) return ShapeRay::Miss;

  // 2 stands for no hit yet, as real fractions end at 1.
  float best = 2;
  btVector3 fp = lf, fd = d;  // across the axis
  fp[axis] = 0;
  fd[axis] = 0;
  float a = fd.dot(fd);
  // A ray along the axis never crosses the side, so only the caps can stop it.
  if (a > kParallel) {
    float b = fp.dot(fd), k = fp.dot(fp) - r * r;
    float disc = b * b - a * k;
    if (disc >= 0) {
      float tc = (-b - std::sqrt(disc)) / a;
      float y = lf[axis] + tc * d[axis];
      // The quadratic is for an endless cylinder; an entry past either end of the straight part is
      // left to the caps.
      if (tc >= 0 && tc <= 1 && std::fabs(y) <= half) {
        best = tc;
        n = fp + fd * tc;
      }
    }
  }
  for (float s : {-1.0f, 1.0f}) {
    float ts;
    btVector3 c = tip * s;
    if (EnterSphere(lf, d, c, r, ts) && ts < best) {
      best = ts;
      n = lf + d * ts - c;
    }
  }
  if (best > 1) return ShapeRay::Miss;
  t = best;
  return ShapeRay::Hit;
}

ShapeRay RayBox(const btVector3& half, const btVector3& lf, const btVector3& d, float& t, btVector3& n) {
  // Each axis gives the span of t between two opposite faces. The ray is in the box where all
  // spans overlap, from the latest entry to the earliest exit.
  float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
  int face = -1;
  float faceSign = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < kParallel) {
      if (std::fabs(lf[i]) > half[i]) return ShapeRay::Miss;
      continue;
    }
    float t1 = (-half[i] - lf[i]) / d[i], t2 = (half[i] - lf[i]) / d[i];
    float in = std::min(t1, t2), out = std::max(t1, t2);
    if (in > enter) {
      enter = in;
      face = i;
      faceSign = d[i] > 0 ? -1.0f : 1.0f;
    }
    leave = std::min(leave, out);
  }
  // No face is set when the segment has no length on any axis. A start inside gives a negative
  // entry and so a miss.
  if (face < 0 || enter > leave || enter < 0 || enter > 1) return ShapeRay::Miss;
  t = enter;
  n.setZero();
  n[face] = faceSign;
  return ShapeRay::Hit;
}

// Two-sided segment-triangle test; t along the segment.
bool SegmentTriangle(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b,
                     const btVector3& c, float& t, btVector3& normal) {
  btVector3 e1 = b - a, e2 = c - a;
  btVector3 p = d.cross(e2);
  float det = e1.dot(p);
  if (std::fabs(det) < kParallel) return false;
  float inv = 1 / det;
  btVector3 s = o - a;
  // u and v are the weights of b and c at the crossing; the point is in the triangle when neither
  // is negative and their sum is at most 1.
  float u = s.dot(p) * inv;
  if (u < 0 || u > 1) return false;
  btVector3 q = s.cross(e1);
  float v = d.dot(q) * inv;
  if (v < 0 || u + v > 1) return false;
  t = e2.dot(q) * inv;
  if (t < 0 || t > 1) return false;
  normal = e1.cross(e2);
  if (normal.dot(d) > 0) normal = -normal;
  return true;
}

}  // namespace

ShapeRay RayConvex(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                   const btVector3& to, ShapeRayHit& hit) {
  btTransform inv = pose.inverse();
  btVector3 lf = inv(from), d = inv(to) - lf;
  float t = 1;
  btVector3 n(0, 0, 0);
  ShapeRay r;
  switch (shape.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      r = RaySphere(float(static_cast<const btSphereShape&>(shape).getRadius()), lf, d, t, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto& c = static_cast<const btCapsuleShape&>(shape);
      r = RayCapsule(float(c.getRadius()), float(c.getHalfHeight()), c.getUpAxis(), lf, d, t, n);
      break;
    }
    case BOX_SHAPE_PROXYTYPE:
      // Bullet keeps a box's core shrunk by its collision margin; the extents with margin give the
      // full surface.
      r = RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), lf, d, t, n);
      break;
    default:
      return ShapeRay::Other;
  }
  if (r != ShapeRay::Hit) return r;
  // Only the rotation applies to a direction; the pose's translation would skew it.
  n = pose.getBasis() * n;
  float len = n.length();
  if (!(len > 0)) return ShapeRay::Miss;
  hit.fraction = t;
  hit.normal = n / len;
  return ShapeRay::Hit;
}

bool RayHeightGrid(const HeightGridView& g, const btVector3& from, const btVector3& to, ShapeRayHit& hit,
                   float limit) {
  if (!g.heights || g.width < 2 || g.length < 2 || !(g.cell > 0)) return false;
  const std::vector<float>& h = *g.heights;
  // In cell units across, metres up.
  btVector3 a = (from - g.corner), d = (to - from);
  float ax = a.x() / g.cell, az = a.z() / g.cell, dx = d.x() / g.cell, dz = d.z() / g.cell;
  float maxX = float(g.width - 1), maxZ = float(g.length - 1);

  // Clip the segment to the grid's square.
  float t0 = 0, t1 = std::min(1.0f, limit);
  // Narrows t0..t1 to the part where one coordinate lies in 0..hi. A ray parallel to that side
  // keeps its range, but must already lie within it.
  auto clip = [&](float p, float dp, float hi) {
    if (std::fabs(dp) < kParallel) return p >= 0 && p <= hi;
    float ta = (0 - p) / dp, tb = (hi - p) / dp;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    return t0 <= t1;
  };
  if (!clip(ax, dx, maxX) || !clip(az, dz, maxZ)) return false;

  auto height = [&](int x, int z) { return h[std::size_t(z) * std::size_t(g.width) + std::size_t(x)]; };
  auto vertex = [&](int x, int z) {
    return g.corner + btVector3(float(x) * g.cell, height(x, z), float(z) * g.cell);
  };

  float sx = ax + dx * t0, sz = az + dz * t0;
  // A ray entering on the far border floors to the last sample, which starts no cell: with width
  // 5, sx = 4 becomes cell 3.
  int x = std::clamp(int(std::floor(sx)), 0, g.width - 2);
  int z = std::clamp(int(std::floor(sz)), 0, g.length - 2);
  int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
  const float inf = std::numeric_limits<float>::infinity();
  float deltaX = std::fabs(dx) > kParallel ? 1 / std::fabs(dx) : inf;
  float deltaZ = std::fabs(dz) > kParallel ? 1 / std::fabs(dz) : inf;
  // Fraction at which the ray crosses its next grid line in x. With ax = 0.5 and dx = 4 that is
  // 0.125, then every 0.25 after. Infinity keeps an axis without motion from being stepped.
  float nextX = deltaX == inf ? inf : (float(x + (dx > 0)) - ax) / dx;
  float nextZ = deltaZ == inf ? inf : (float(z + (dz > 0)) - az) / dz;

  float enter = t0;
  while (true) {
    float leave = std::min({nextX, nextZ, t1});
    // The ray's lowest point over this cell against the cell's highest corner.
    float low = a.y() + d.y() * (d.y() < 0 ? leave : enter);
    float top = std::max({height(x, z), height(x + 1, z), height(x, z + 1), height(x + 1, z + 1)});
    // Heights and low are both relative to the corner. The small slack keeps rounding from
    // skipping a cell the ray just touches.
    if (low <= top + 1e-4f) {
      btVector3 v00 = vertex(x, z), v01 = vertex(x, z + 1), v10 = vertex(x + 1, z),
                v11 = vertex(x + 1, z + 1);
      float best = 2, t;
      btVector3 n;
      // Tested against the whole segment, so t needs no conversion from the cell's span.
      if (SegmentTriangle(from, d, v00, v01, v10, t, n) && t < best) {
        best = t;
        hit.normal = n;
      }
      if (SegmentTriangle(from, d, v10, v01, v11, t, n) && t < best) {
        best = t;
        hit.normal = n;
      }
      if (best <= 1) {
        hit.fraction = best;
        hit.normal.normalize();
        return true;
      }
    }
    if (leave >= t1) return false;
    // When both lines are crossed at once, z steps first and x follows after a span of no length.
    if (nextX < nextZ) {
      x += stepX;
      nextX += deltaX;
      if (x < 0 || x > g.width - 2) return false;
    } else {
      z += stepZ;
      nextZ += deltaZ;
      if (z < 0 || z > g.length - 2) return false;
    }
    enter = leave;
  }
}

}  // namespace eng
