/*
 * Holds a grid of terrain heights, fills it from noise, answers height and slope queries and turns
 * rectangles of it into meshes. Heights are stored row by row, index z * width + x, with sample
 * (0, 0) at the local origin and cellSize between neighbours. Generate sums octaves of smoothed
 * lattice noise into that grid; HeightAt and NormalAt interpolate it, and BuildTerrainMesh reads
 * the same grid and normals. The noise is a pure hash, so equal arguments rebuild the same ground.
 */
#include "platform/visual/terrain_visual.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/visual/environment.h"

namespace eng {

namespace {

// Hashes a lattice point to a fixed value from 0 to 1. Unsigned arithmetic makes the overflow wrap
// in a defined way, and the 24 bits kept fit a float exactly.
float Lattice(int x, int z, int seed) {
  std::uint32_t h =
      std::uint32_t(x) * 374761393u + std::uint32_t(z) * 668265263u + std::uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffffff) / float(0xffffff);
}

float Smooth(float x, float z, int seed) {
  // Uses floor and not a plain cast so that negative coordinates land in the right cell: -0.5
  // belongs to cell -1 with fraction 0.5.
  int x0 = int(std::floor(x)), z0 = int(std::floor(z));
  float fx = x - x0, fz = z - z0;
  // Eases the fraction so that the slope is zero at lattice points; plain linear blending would
  // show creases along the cell borders.
  fx = fx * fx * (3 - 2 * fx);
  fz = fz * fz * (3 - 2 * fz);
  float a = Lattice(x0, z0, seed), b = Lattice(x0 + 1, z0, seed), c = Lattice(x0, z0 + 1, seed),
        d = Lattice(x0 + 1, z0 + 1, seed);
  return (a + (b - a) * fx) * (1 - fz) + (c + (d - c) * fx) * fz;
}

}  // namespace

void TerrainVisual::Generate(int samplesX, int samplesZ, float cell, float amplitude, int seed) {
  width = samplesX;
  depth = samplesZ;
  cellSize = cell;
  heights.assign(std::size_t(width) * depth, 0);
  for (int z = 0; z < depth; ++z)
    for (int x = 0; x < width; ++x) {
      // Noise is sampled by distance, not by index, so another cell size gives the same hills at a
      // different resolution.
      float wx = x * cell, wz = z * cell;
      float h = 0, amp = 1, freq = 1.f / 60.f, norm = 0;
      for (int o = 0; o < 4; ++o) {
        // Each octave has its own seed, so their lattices do not repeat one another.
        h += amp * Smooth(wx * freq, wz * freq, seed + o * 31);
        norm += amp;
        amp *= 0.45f;
        freq *= 2.1f;
      }
      // Dividing by the summed weights brings the noise back to 0..1, so an amplitude of 10 gives
      // heights from -5 to 5.
      heights[std::size_t(z) * width + x] = (h / norm - 0.5f) * amplitude;
    }
  ++version;
}

bool TerrainVisual::Contains(float lx, float lz) const {
  return width > 1 && depth > 1 && lx >= 0 && lz >= 0 && lx <= (width - 1) * cellSize &&
         lz <= (depth - 1) * cellSize;
}

float TerrainVisual::HeightAt(float lx, float lz) const {
  if (width < 1 || depth < 1 || heights.size() < std::size_t(width) * depth) return 0;
  // Points outside the grid take the height of the nearest edge; missing or too few heights gave 0
  // above. With a cell of 2, lx = 5 gives gx = 2.5, halfway between samples 2 and 3.
  float gx = std::clamp(lx / cellSize, 0.f, float(width - 1));
  float gz = std::clamp(lz / cellSize, 0.f, float(depth - 1));
  int x0 = std::min(int(gx), width - 1), z0 = std::min(int(gz), depth - 1);
  int x1 = std::min(x0 + 1, width - 1), z1 = std::min(z0 + 1, depth - 1);
  float fx = gx - x0, fz = gz - z0;
  auto h = [&](int x, int z) { return heights[std::size_t(z) * width + x]; };
  return (h(x0, z0) * (1 - fx) + h(x1, z0) * fx) * (1 - fz) + (h(x0, z1) * (1 - fx) + h(x1, z1) * fx) * fz;
}

Vec3 TerrainVisual::NormalAt(float lx, float lz) const {
  float e = cellSize;
  float dx = HeightAt(lx + e, lz) - HeightAt(lx - e, lz);
  float dz = HeightAt(lx, lz + e) - HeightAt(lx, lz - e);
  // The normal of a height field is (-slope x, 1, -slope z), here multiplied by the 2 * e between
  // the two samples, which saves the divisions.
  return glm::normalize(Vec3(-dx, 2 * e, -dz));
}

MeshData BuildTerrainMesh(const TerrainVisual& t, int x0, int z0, int x1, int z1, int step, float skirt) {
  MeshData m;
  if (t.width < 2 || t.depth < 2 || t.heights.size() < std::size_t(t.width) * t.depth) return m;
  const EnvironmentLook& look = GetEnvironment(t.environment);
  step = std::max(1, step);
  x0 = std::clamp(x0, 0, t.width - 1);
  x1 = std::clamp(x1, 0, t.width - 1);
  z0 = std::clamp(z0, 0, t.depth - 1);
  z1 = std::clamp(z1, 0, t.depth - 1);
  // A rectangle with no area after clamping to the grid gives an empty mesh.
  if (x1 <= x0 || z1 <= z0) return m;
  // Taken over the whole terrain and not just this rectangle, so that neighbouring meshes colour
  // the same height alike. The floor of 0.01 keeps flat ground from dividing by zero.
  float lo = *std::min_element(t.heights.begin(), t.heights.end());
  float hi = *std::max_element(t.heights.begin(), t.heights.end());
  float range = std::max(0.01f, hi - lo);
  // Sample columns and rows: every step-th one, always including the far edge.
  std::vector<int> xs, zs;
  // From 0 to 10 with step 4 this gives 0, 4, 8 and then 10: the last cell may be narrower, but
  // the mesh reaches its border.
  for (int x = x0; x < x1; x += step) xs.push_back(x);
  xs.push_back(x1);
  for (int z = z0; z < z1; z += step) zs.push_back(z);
  zs.push_back(z1);
  auto vertex = [&](int x, int z, float drop) {
    float lx = x * t.cellSize, lz = z * t.cellSize;
    Vertex v{};
    v.position = {lx, t.heights[std::size_t(z) * t.width + x] - drop, lz};
    // Comes from the height grid and not from the triangles, so meshes of different steps get the
    // same normal at a shared sample.
    v.normal = t.NormalAt(lx, lz);
    // Adds the drop back, so a skirt vertex has the colour of the edge above it.
    float up = (v.position.y + drop - lo) / range;
    float steep = 1 - v.normal.y;
    // Patches of worn ground from low-frequency noise on the grid.
    float patch = Smooth(lx / 23.f, lz / 23.f, 77);
    Vec4 c = glm::mix(look.groundLow, look.groundHigh, up);
    c = glm::mix(c, look.path, std::clamp((patch - 0.62f) * 5.f, 0.f, 1.f));
    // Mixed in after the path so that steep ground covers it: the slope colour starts at a
    // steepness of 0.08 and is full near 0.25.
    c = glm::mix(c, look.slope, std::clamp((steep - 0.08f) * 6.f, 0.f, 1.f));
    float grain = 0.92f + 0.16f * Lattice(x, z, 5);
    for (int i = 0; i < 3; ++i) v.color[i] = std::uint8_t(std::clamp(c[i] * grain, 0.f, 1.f) * 255);
    v.color[3] = 255;
    v.uv = Vec2(lx, lz) / 8.f;
    v.textured = 255;
    m.bounds.Expand(v.position);
    m.vertices.push_back(v);
    return std::uint32_t(m.vertices.size() - 1);
  };
  int nx = int(xs.size());
  // The grid vertices must come first and in this order, since the triangles and the skirt edges
  // compute their indices from nx.
  for (int z : zs)
    for (int x : xs) vertex(x, z, 0);
  for (int j = 0; j + 1 < int(zs.size()); ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      std::uint32_t a = std::uint32_t(j * nx + i), b = a + 1, c = a + nx, d = c + 1;
      // Counter-clockwise seen from above (+Y).
      m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
    }
  // The skirt hangs a wall from the border, which hides the gaps where a neighbour of another step
  // does not meet this edge.
  if (skirt > 0) {
    // Each edge as a list of grid indices, walked in order; the strip is closed both ways.
    auto strip = [&](const std::vector<std::uint32_t>& edge) {
      for (std::size_t i = 0; i + 1 < edge.size(); ++i) {
        const Vertex& va = m.vertices[edge[i]];
        const Vertex& vb = m.vertices[edge[i + 1]];
        // Recovers the grid position from the vertex. This has to be done before vertex() is
        // called, because appending can move the array and leave va and vb dangling.
        int ax = int(std::lround(va.position.x / t.cellSize)),
            az = int(std::lround(va.position.z / t.cellSize));
        int bx = int(std::lround(vb.position.x / t.cellSize)),
            bz = int(std::lround(vb.position.z / t.cellSize));
        std::uint32_t a2 = vertex(ax, az, skirt), b2 = vertex(bx, bz, skirt);
        std::uint32_t a = edge[i], b = edge[i + 1];
        // The same two triangles in both windings, so the wall shows from either side and the
        // direction in which an edge is walked does not matter.
        m.indices.insert(m.indices.end(), {a, b, b2, a, b2, a2, a, b2, b, a, a2, b2});
      }
    };
    std::vector<std::uint32_t> e;
    int nz = int(zs.size());
    // The four edges are the first and last row, then the first and last column; with 3 by 3
    // samples these are 0 1 2, 6 7 8, 0 3 6 and 2 5 8.
    for (int i = 0; i < nx; ++i) e.push_back(std::uint32_t(i));
    strip(e);
    e.clear();
    for (int i = 0; i < nx; ++i) e.push_back(std::uint32_t((nz - 1) * nx + i));
    strip(e);
    e.clear();
    for (int j = 0; j < nz; ++j) e.push_back(std::uint32_t(j * nx));
    strip(e);
    e.clear();
    for (int j = 0; j < nz; ++j) e.push_back(std::uint32_t(j * nx + nx - 1));
    strip(e);
  }
  return m;
}

}  // namespace eng
