/*
 * Builds triangle meshes from simple shapes. The shape methods send their vertices through Emit,
 * which applies the placement, stamps the builder's current colour, joint and flags, and grows the
 * bounds; Append writes vertices directly so that they keep their own attributes. Faces that meet
 * at a hard edge get separate vertices, because a vertex holds one normal. Index order decides
 * which side faces out, so a change in the order of emitted vertices must be matched in the Tri
 * calls.
 */
#include "platform/visual/mesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
std::uint8_t Byte(float v) { return std::uint8_t(std::lround(glm::clamp(v, 0.f, 1.f) * 255.f)); }
Vec3 AnyPerpendicular(const Vec3& d) {
  // Needs a unit d. Y is the helper axis unless d runs nearly along it, where the cross product
  // would vanish.
  Vec3 t = std::fabs(d.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  return glm::normalize(glm::cross(t, d));
}
}  // namespace

float& MeshBuilder::detail() {
  // Shared by all builders and never reset here, so set it before building and restore it
  // afterwards.
  static float d = 1;
  return d;
}

namespace {
int Scaled(int n, int minimum) {
  // At detail 0.5, 12 slices become 6; the minimum keeps a shape from collapsing at low detail.
  return std::max(minimum, int(std::lround(float(n) * MeshBuilder::detail())));
}
}  // namespace

Bounds Bounds::Transformed(const Mat4& m) const {
  Bounds out;
  // An empty box stays empty; its sentinel corners would otherwise produce a huge valid one.
  if (!valid()) return out;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: 5 takes max x, min y, max z.
    Vec3 c{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
    out.Expand(Vec3(m * Vec4(c, 1)));
  }
  return out;
}

void MeshData::RecomputeNormals() {
  // Smooth normals: face normals summed over every vertex at the same position.
  std::map<std::tuple<float, float, float>, Vec3> sums;
  // Positions must match exactly. Duplicates made for hard edges share a key, so recomputing
  // smooths those edges too.
  auto key = [](const Vec3& p) { return std::make_tuple(p.x, p.y, p.z); };
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& a = vertices[indices[i]].position;
    const Vec3& b = vertices[indices[i + 1]].position;
    const Vec3& c = vertices[indices[i + 2]].position;
    // Left unnormalised: its length is twice the triangle's area, so larger faces count for more.
    Vec3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) sums[key(vertices[indices[i + k]].position)] += n;
  }
  for (auto& v : vertices) {
    Vec3 n = sums[key(v.position)];
    // Where faces cancel out, or no triangle uses the position, the old normal stays.
    if (glm::length(n) > 1e-12f) v.normal = glm::normalize(n);
  }
}

void MeshData::RecomputeBounds() {
  bounds = Bounds{};
  for (auto& v : vertices) bounds.Expand(v.position);
}

std::uint32_t MeshBuilder::Emit(const Vec3& p, const Vec3& n) {
  Vertex v{};
  v.position = Vec3(placement * Vec4(p, 1));
  Vec3 wn = glm::mat3(placement) * n;
  float len = glm::length(wn);
  // A vanished normal points up instead of dividing by zero.
  v.normal = len > 1e-8f ? wn / len : Vec3(0, 1, 0);
  v.color[0] = Byte(color.r);
  v.color[1] = Byte(color.g);
  v.color[2] = Byte(color.b);
  v.color[3] = Byte(color.a);
  // Side projection with a little of x mixed in, so stripes and spots wrap the body.
  float s = uvScale > 0 ? 1.f / uvScale : 1.f;
  // Uses the placed position, so the pattern runs on across neighbouring parts. With uvScale 2, a
  // point at z 4 and x 0 gets u 2.
  v.uv = Vec2(v.position.z + 0.35f * v.position.x, v.position.y + 0.35f * v.position.x) * s;
  // Stored in one byte, so joint must be within 0..255.
  v.joint = std::uint8_t(joint);
  v.textured = textured ? 255 : 0;
  v.glow = glow ? 255 : 0;
  out_.bounds.Expand(v.position);
  out_.vertices.push_back(v);
  return std::uint32_t(out_.vertices.size() - 1);
}

void MeshBuilder::Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  out_.indices.insert(out_.indices.end(), {a, b, c});
}

void MeshBuilder::Box(const Vec3& c, const Vec3& h, const Quat& r) {
  // Tests the largest full extent, so a long thin box is kept.
  if (2 * std::max({h.x, h.y, h.z}) < minFeature) return;
  static const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // Two axes spanning the face, ordered so the winding faces outward.
    Vec3 u = std::fabs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 v = glm::cross(n, u);
    // The component products pick out one axis each: n (1,0,0) with h (2,3,4) gives the face
    // centre (2,0,0), and half edges of 3 along y and 4 along z.
    Vec3 fc = n * h;
    Vec3 uu = u * h, vv = v * h;
    std::uint32_t i0 = Emit(c + r * (fc - uu - vv), r * n);
    std::uint32_t i1 = Emit(c + r * (fc + uu - vv), r * n);
    std::uint32_t i2 = Emit(c + r * (fc + uu + vv), r * n);
    std::uint32_t i3 = Emit(c + r * (fc - uu + vv), r * n);
    // u x v = n for this ordering, so (i0,i1,i2) is counter-clockwise seen from outside.
    Tri(i0, i1, i2);
    Tri(i0, i2, i3);
  }
}

void MeshBuilder::Ellipsoid(const Vec3& c, const Vec3& radii, int slices, int stacks, const Quat& r) {
  if (2 * std::max({radii.x, radii.y, radii.z}) < minFeature) return;
  slices = Scaled(slices, 5);
  stacks = Scaled(stacks, 3);
  std::uint32_t base = std::uint32_t(out_.vertices.size());
  for (int i = 0; i <= stacks; ++i) {
    float phi = kPi * float(i) / float(stacks);  // 0 at the top
    // The first column is emitted again at the end to close the ring, so a row holds slices + 1
    // vertices.
    for (int j = 0; j <= slices; ++j) {
      float th = 2 * kPi * float(j) / float(slices);
      Vec3 unit{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
      Vec3 p = unit * radii;
      // An ellipsoid's normal follows the unit direction divided by the radii, not the direction
      // itself; the floor prevents division by zero on a flat axis.
      Vec3 n = glm::normalize(unit / glm::max(radii, Vec3(1e-4f)));
      Emit(c + r * p, r * n);
    }
  }
  int row = slices + 1;
  for (int i = 0; i < stacks; ++i)
    for (int j = 0; j < slices; ++j) {
      // With 12 slices a row is 13 long: for i 1 and j 2, a is base + 15, b is 16, d is 28 and e
      // is 29.
      std::uint32_t a = base + i * row + j, b = a + 1, d = a + row, e = d + 1;
      // The rows at the poles have one real triangle per quad.
      if (i > 0) Tri(a, b, e);
      if (i < stacks - 1) Tri(a, e, d);
    }
}

void MeshBuilder::Tube(const Vec3& a, const Vec3& b, float ra, float rb, int sides, bool caps) {
  // A three-sided tube may stay at three sides, while rounder ones never drop below four.
  sides = Scaled(sides, std::min(sides, 4));
  Vec3 axis = b - a;
  float len = glm::length(axis);
  // Without length there is no axis to build around.
  if (len < 1e-6f || std::max(len, 2 * std::max(ra, rb)) < minFeature) return;
  Vec3 d = axis / len;
  Vec3 u = AnyPerpendicular(d);
  Vec3 v = glm::cross(d, u);
  // Slant of the side normals for a tapered tube.
  float slope = (ra - rb) / len;
  std::uint32_t base = std::uint32_t(out_.vertices.size());
  for (int j = 0; j <= sides; ++j) {
    float th = 2 * kPi * float(j) / float(sides);
    Vec3 radial = u * std::cos(th) + v * std::sin(th);
    // A taper from radius 2 to 1 over length 4 leans the normals 0.25 towards b.
    Vec3 n = glm::normalize(radial + d * slope);
    Emit(a + radial * ra, n);
    Emit(b + radial * rb, n);
  }
  for (int j = 0; j < sides; ++j) {
    // Vertices alternate between the ends: even offsets lie at a, odd ones at b.
    std::uint32_t i0 = base + 2 * j, i1 = i0 + 1, i2 = i0 + 2, i3 = i0 + 3;
    Tri(i0, i2, i3);
    Tri(i0, i3, i1);
  }
  if (!caps) return;
  // Caps emit their own rings because their normals run along the axis. The cap at a faces
  // backwards, so flip reverses its winding.
  auto cap = [&](const Vec3& c, float rad, const Vec3& n, bool flip) {
    // A cone's tip has no area to close.
    if (rad <= 1e-5f) return;
    std::uint32_t center = Emit(c, n);
    std::uint32_t first = std::uint32_t(out_.vertices.size());
    for (int j = 0; j <= sides; ++j) {
      float th = 2 * kPi * float(j) / float(sides);
      Emit(c + (u * std::cos(th) + v * std::sin(th)) * rad, n);
    }
    for (int j = 0; j < sides; ++j) {
      if (flip)
        Tri(center, first + j + 1, first + j);
      else
        Tri(center, first + j, first + j + 1);
    }
  };
  cap(a, ra, -d, true);
  cap(b, rb, d, false);
}

void MeshBuilder::Plate(const std::vector<Vec3>& poly, float thickness) {
  if (poly.size() < 3) return;
  if (minFeature > 0) {
    float ext = 0;
    for (auto& p : poly) ext = std::max(ext, glm::length(p - poly[0]));
    if (ext < minFeature) return;
  }
  Vec3 n{0};
  // Sums the fan's cross products, so slightly uneven corners give an average normal. The corner
  // order decides which way it points.
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) n += glm::cross(poly[i] - poly[0], poly[i + 1] - poly[0]);
  if (glm::length(n) < 1e-9f) return;
  n = glm::normalize(n);
  // Half to each side, so the given polygon lies in the middle of the plate.
  Vec3 off = n * (thickness * 0.5f);
  std::size_t k = poly.size();
  std::uint32_t top = std::uint32_t(out_.vertices.size());
  for (auto& p : poly) Emit(p + off, n);
  std::uint32_t bot = std::uint32_t(out_.vertices.size());
  for (auto& p : poly) Emit(p - off, -n);
  for (std::size_t i = 1; i + 1 < k; ++i) {
    Tri(top, top + std::uint32_t(i), top + std::uint32_t(i + 1));
    Tri(bot, bot + std::uint32_t(i + 1), bot + std::uint32_t(i));
  }
  for (std::size_t i = 0; i < k; ++i) {
    const Vec3& p0 = poly[i];
    const Vec3& p1 = poly[(i + 1) % k];
    // Points away from the polygon: for an edge along x and a normal along z, this gives -y, while
    // the inside lies towards +y.
    Vec3 rim = glm::cross(p1 - p0, n);
    float rl = glm::length(rim);
    // A repeated corner makes an edge without length, which gets no rim.
    if (rl < 1e-9f) continue;
    rim /= rl;
    std::uint32_t a = Emit(p0 + off, rim), b = Emit(p1 + off, rim), c = Emit(p1 - off, rim),
                  d = Emit(p0 - off, rim);
    Tri(a, d, c);
    Tri(a, c, b);
  }
}

void MeshBuilder::Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
  // Taken from the first three corners, so if they lie on one line nothing is drawn.
  Vec3 n = glm::cross(b - a, c - a);
  if (glm::length(n) < 1e-9f) return;
  n = glm::normalize(n);
  std::uint32_t i0 = Emit(a, n), i1 = Emit(b, n), i2 = Emit(c, n), i3 = Emit(d, n);
  Tri(i0, i1, i2);
  Tri(i0, i2, i3);
  // The back needs its own vertices with opposite normals, or it would be lit like the front.
  std::uint32_t j0 = Emit(a, -n), j1 = Emit(b, -n), j2 = Emit(c, -n), j3 = Emit(d, -n);
  Tri(j0, j2, j1);
  Tri(j0, j3, j2);
}

void MeshBuilder::Append(const MeshData& mesh, const Mat4& m) {
  Mat4 full = placement * m;
  // The inverse transpose keeps normals perpendicular under uneven scaling; it needs a matrix that
  // can be inverted.
  glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(full)));
  std::uint32_t base = std::uint32_t(out_.vertices.size());
  // Each vertex is a copy, so the source stays unchanged. The source must not be this builder's
  // own output, which grows during the loop.
  for (Vertex v : mesh.vertices) {
    v.position = Vec3(full * Vec4(v.position, 1));
    Vec3 n = nm * v.normal;
    float l = glm::length(n);
    v.normal = l > 1e-8f ? n / l : Vec3(0, 1, 0);
    out_.bounds.Expand(v.position);
    out_.vertices.push_back(v);
  }
  // Source indices count from 0, so they shift past the vertices already present.
  for (auto i : mesh.indices) out_.indices.push_back(base + i);
}

}  // namespace eng
