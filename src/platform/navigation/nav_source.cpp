/*
 * Collects the triangles and obstacle boxes for a navigation bake into flat arrays. Terrain and
 * meshes pass their vertices through AddVertex, which also grows the bounds, and a walkable box is
 * turned into a mesh first. Indices are shifted by the vertex count at the time of the call, so
 * sources can be added in any order. Obstacles stay as boxes, outside both the triangles and the
 * bounds. Hash condenses all three arrays into one number.
 */
#include "platform/navigation/nav_source.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace eng {
namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// The running hash goes in and out through h, so consecutive calls act like one call over the
// joined bytes. With n of 0 the data pointer is not read and h stays as it was.
void HashBytes(std::uint64_t& h, const void* data, std::size_t n) {
  auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= kFnvPrime;
  }
}

}  // namespace

void NavBoxCorners(const NavBox& box, Vec3 out[8]) {
  Vec3 h = box.size * 0.5f;
  int k = 0;
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2)
      for (int sz = -1; sz <= 1; sz += 2)
        out[k++] = box.center + box.rotation * Vec3(h.x * float(sx), h.y * float(sy), h.z * float(sz));
}

int NavMeshSource::AddVertex(const Vec3& v) {
  // The first vertex sets both bounds; starting from the stored zeros would stretch the box to the
  // world origin.
  if (verts_.empty()) {
    bmin_ = bmax_ = v;
  } else {
    bmin_ = glm::min(bmin_, v);
    bmax_ = glm::max(bmax_, v);
  }
  verts_.push_back(v.x);
  verts_.push_back(v.y);
  verts_.push_back(v.z);
  return int(verts_.size() / 3) - 1;
}

void NavMeshSource::AddHeightfield(const std::vector<float>& heights, int samplesX, int samplesZ,
                                   float cellSize, const Vec3& origin) {
  if (samplesX < 2 || samplesZ < 2 || cellSize <= 0)
    throw std::invalid_argument("navmesh heightfield needs at least 2x2 samples and a positive cell size");
  if (heights.size() < std::size_t(samplesX) * std::size_t(samplesZ))
    throw std::invalid_argument("navmesh heightfield has " + std::to_string(heights.size()) +
                                " samples, needs " + std::to_string(samplesX * samplesZ));
  // Vertices from earlier calls come first, so this grid's indices start after them.
  int base = int(verts_.size() / 3);
  for (int z = 0; z < samplesZ; ++z)
    for (int x = 0; x < samplesX; ++x)
      AddVertex(origin +
                Vec3(float(x) * cellSize, heights[std::size_t(z) * samplesX + x], float(z) * cellSize));
  // Two triangles per cell, wound so that cross(b - a, c - a) points up.
  for (int z = 0; z + 1 < samplesZ; ++z) {
    for (int x = 0; x + 1 < samplesX; ++x) {
      // With base 0 and samplesX 3, cell x=1, z=0 gives v00=1, v10=2, v01=4, v11=5 and the
      // triangles (1,4,2) and (2,4,5). They share the v10-v01 diagonal, the same split
      // TerrainCollider::SampleHeight uses.
      int v00 = base + z * samplesX + x, v10 = v00 + 1, v01 = v00 + samplesX, v11 = v01 + 1;
      tris_.insert(tris_.end(), {v00, v01, v10, v10, v01, v11});
    }
  }
}

void NavMeshSource::AddMesh(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                            const Mat4& toWorld) {
  // Both checks run before anything is appended, so a rejected mesh leaves the source unchanged.
  if (indices.size() % 3 != 0) throw std::invalid_argument("navmesh triangle indices must come in threes");
  for (int i : indices)
    if (i < 0 || std::size_t(i) >= vertices.size())
      throw std::invalid_argument("navmesh triangle index " + std::to_string(i) + " is out of range");
  int base = int(verts_.size() / 3);
  for (const Vec3& v : vertices) AddVertex(Vec3(toWorld * Vec4(v, 1.0f)));
  for (int i : indices) tris_.push_back(base + i);
}

void NavMeshSource::AddBoxMesh(const NavBox& box) {
  Vec3 c[8];
  NavBoxCorners(box, c);
  // Corner k has bits (x, y, z) = (k >> 2, k >> 1, k) & 1 in the order NavBoxCorners writes them.
  std::vector<Vec3> v(c, c + 8);
  // Each face listed so that cross(b - a, c - a) points outward.
  std::vector<int> idx = {
      2, 3, 6, 6, 3, 7,  // top (+y)
      0, 4, 1, 1, 4, 5,  // bottom (-y)
      0, 1, 2, 2, 1, 3,  // -x
      4, 6, 5, 5, 6, 7,  // +x
      0, 2, 4, 4, 2, 6,  // -z
      1, 5, 3, 3, 5, 7,  // +z
  };
  AddMesh(v, idx);
}

void NavMeshSource::AddObstacle(const NavBox& box) { obstacles_.push_back(box); }

void NavMeshSource::Clear() {
  verts_.clear();
  tris_.clear();
  obstacles_.clear();
  bmin_ = bmax_ = Vec3(0);
}

std::uint64_t NavMeshSource::Hash() const {
  std::uint64_t h = kFnvOffset;
  std::uint64_t n = verts_.size();
  // Each array is preceded by its length, so the same bytes divided differently between arrays do
  // not form the same input.
  HashBytes(h, &n, sizeof n);
  HashBytes(h, verts_.data(), verts_.size() * sizeof(float));
  n = tris_.size();
  HashBytes(h, &n, sizeof n);
  HashBytes(h, tris_.data(), tris_.size() * sizeof(int));
  n = obstacles_.size();
  HashBytes(h, &n, sizeof n);
  for (const NavBox& b : obstacles_) {
    // Copying the fields into a plain array fixes their order and keeps the hash independent of
    // how NavBox is laid out in memory.
    float f[10] = {b.center.x,   b.center.y,   b.center.z, b.rotation.w, b.rotation.x,
                   b.rotation.y, b.rotation.z, b.size.x,   b.size.y,     b.size.z};
    HashBytes(h, f, sizeof f);
  }
  return h;
}

}  // namespace eng
