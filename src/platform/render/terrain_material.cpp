/*
 * Builds a tiling grey noise and multiplies it into a copy of a ground texture. TerrainDetailNoise
 * sums four octaves of Periodic, which blends hashed corner values from Lattice; wrapping those
 * corners is what makes the image seamless. BakeGroundGrain then samples that image across the
 * ground. No state is kept, so equal inputs give equal results.
 */
#include "platform/render/terrain_material.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// The second modulo brings negative coordinates into range: with period 4, -1 stays -1 and then
// becomes 3. The result runs from 0 to 1, both included.
float Lattice(int x, int y, int period, int seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  std::uint32_t h =
      std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float((h ^ (h >> 16)) & 0xffff) / 65535.f;
}

// Value noise whose lattice wraps every `period` cells.
float Periodic(float x, float y, int period, int seed) {
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - float(x0), fy = y - float(y0);
  // Smoothstep flattens the slope at cell borders, where plain linear blending would show creases.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
  float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

}  // namespace

std::vector<std::uint8_t> TerrainDetailNoise(int size, int seed) {
  // Sizes under 8 are raised, so asking for 4 returns 64 bytes.
  size = std::max(8, size);
  std::vector<std::uint8_t> px(std::size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = 0, amp = 0.5f, norm = 0;
      // Octaves of 4, 8, 16 and 32 cells across: clumps down to grain.
      for (int o = 0, period = 4; o < 4; ++o, period *= 2) {
        float s = float(period) / float(size);
        v += amp * Periodic(float(x) * s, float(y) * s, period, seed + o * 17);
        norm += amp;
        amp *= 0.6f;
      }
      px[std::size_t(y) * size + x] = std::uint8_t(std::clamp(v / norm, 0.f, 1.f) * 255.f + 0.5f);
    }
  return px;
}

TextureImage BakeGroundGrain(const TextureImage& ground, const std::vector<std::uint8_t>& noise,
                             int noiseSize, int repeats) {
  TextureImage out = ground;
  if (noiseSize <= 0 || noise.size() < std::size_t(noiseSize) * noiseSize) return out;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      int nx = (x * repeats * noiseSize / std::max(1, out.width)) % noiseSize;
      int ny = (y * repeats * noiseSize / std::max(1, out.height)) % noiseSize;
      std::uint8_t fine = noise[std::size_t(ny) * noiseSize + nx];
      // Noise 0 gives sqrt(0.82), about 0.91, and 255 gives sqrt(1.18), about 1.09.
      float grain = std::sqrt(0.82f + 0.36f * float(fine) / 255.f);
      std::uint8_t* px = &out.rgba[(std::size_t(y) * out.width + x) * 4];
      for (int c = 0; c < 3; ++c) px[c] = std::uint8_t(std::clamp(float(px[c]) * grain, 0.f, 255.f) + 0.5f);
      px[3] = fine;
    }
  return out;
}

}  // namespace eng
