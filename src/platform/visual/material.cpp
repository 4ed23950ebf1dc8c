/*
 * Turns a Texture description into pixels. GenerateTexture samples Pattern at each pixel, and the
 * weight it returns blends colorA towards colorB. Pattern combines value noise, layered noise and
 * cell distances, all hashed from lattice coordinates and the seed, so equal descriptions give
 * equal images. Lattice indices wrap at the period, which lets the noise tile where u and v span a
 * whole unit.
 */
#include "platform/visual/material.h"

#include <cmath>
#include <cstdio>

namespace eng {

namespace {

constexpr float kTau = 6.28318530718f;

std::uint32_t HashInt(std::uint32_t x, std::uint32_t y, std::uint32_t s) {
  std::uint32_t h = x * 374761393u + y * 668265263u + s * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
float Rand(int x, int y, int s) {
  // Keeps 24 bits, which a float holds exactly; the result runs from 0 to 1, both included.
  return float(HashInt(std::uint32_t(x), std::uint32_t(y), std::uint32_t(s)) & 0xffffff) / float(0xffffff);
}

// Value noise that tiles with `period` lattice cells across the unit square.
float Noise(float u, float v, int period, int seed) {
  float x = u * period, y = v * period;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int i, int j) {
    // C++ remainders keep the sign, hence the second step: with period 4, cell -1 gives -1, then
    // 3, and cell 4 gives 0, so opposite borders share values.
    int wi = ((i % period) + period) % period, wj = ((j % period) + period) % period;
    return Rand(wi, wj, seed);
  };
  // Eased weights are flat at the lattice points, which hides creases between cells.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

float Fbm(float u, float v, int period, int seed, int octaves = 4) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Doubling the period keeps a whole number of cells, so every octave still tiles; the seed
    // step stops octaves from repeating one another.
    sum += amp * Noise(u, v, period << o, seed + o * 17);
    norm += amp;
    amp *= 0.5f;
  }
  // Four octaves weigh 0.5 + 0.25 + 0.125 + 0.0625 = 0.9375; dividing by the sum restores the 0..1
  // range.
  return sum / norm;
}

float Smoothstep(float a, float b, float x) {
  // Needs a and b to differ, since their difference is the divisor.
  float t = std::fmin(1.f, std::fmax(0.f, (x - a) / (b - a)));
  return t * t * (3 - 2 * t);
}

// Distance to the nearest of a tiled set of random points (cells, spots, scales).
float Cells(float u, float v, int period, int seed, float* second = nullptr) {
  float x = u * period, y = v * period;
  int cx = int(std::floor(x)), cy = int(std::floor(y));
  // Larger than any distance the 3 x 3 search can find, which stays below 3 cells.
  float best = 9, next = 9;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int gx = cx + i, gy = cy + j;
      int wx = ((gx % period) + period) % period, wy = ((gy % period) + period) % period;
      // The hash uses the wrapped cell but the position uses the unwrapped one, so distances stay
      // right across the tile's border.
      float px = gx + Rand(wx, wy, seed), py = gy + Rand(wx, wy, seed + 1);
      float d = std::hypot(px - x, py - y);
      if (d < best)
        next = best, best = d;
      else if (d < next)
        next = d;
    }
  if (second) *second = next;
  return best;
}

// How much of colour B a pixel takes, 0..1.
float Pattern(const std::string& p, float u, float v, int k, int seed) {
  if (p == "noise") return Fbm(u, v, 4 * k, seed);
  if (p == "stripes") {
    float warp = Fbm(u, v, 4, seed) * 1.6f;
    float s = std::sin((u * k + warp) * kTau);
    float width = 0.55f + 0.3f * Noise(u, v, 3, seed + 5);
    return Smoothstep(width, width + 0.12f, s);
  }
  if (p == "spots") {
    float d = Cells(u, v, 3 * k, seed);
    return 1 - Smoothstep(0.22f, 0.34f, d + 0.15f * Fbm(u, v, 8, seed));
  }
  if (p == "camo") {
    float n = Fbm(u, v, 2 * k, seed);
    // Cuts the noise into three flat tones: colour A, an even mix, and colour B.
    return n < 0.45f ? 0.f : (n < 0.58f ? 0.5f : 1.f);
  }
  // The parity of the two cell numbers picks the colour: with k 1, u 0.75 and v 0.25 give 1 + 0,
  // odd, so colour B.
  if (p == "checker") return ((int(std::floor(u * 2 * k)) + int(std::floor(v * 2 * k))) & 1) ? 1.f : 0.f;
  if (p == "wood") {
    float n = Fbm(u, v, 4, seed);
    return 0.5f + 0.5f * std::sin((v * 8 * k + n * 4) * kTau * 0.5f);
  }
  if (p == "bark") {
    // Shrinking u and stretching v turns the noise into streaks that run along u.
    float n = Fbm(u * 0.5f, v * 4, 4 * k, seed);
    return Smoothstep(0.35f, 0.7f, n);
  }
  if (p == "leaves") {
    float n = Fbm(u, v, 8 * k, seed);
    float d = Cells(u, v, 10 * k, seed + 3);
    return 0.6f * n + 0.4f * Smoothstep(0.1f, 0.5f, d);
  }
  if (p == "grass") return 0.5f * Fbm(u * 0.3f, v * 3, 8 * k, seed) + 0.5f * Fbm(u, v, 16 * k, seed + 9);
  if (p == "sand") {
    float ripple = 0.5f + 0.5f * std::sin((v * 12 * k + Fbm(u, v, 4, seed) * 3) * kTau);
    return 0.35f * ripple + 0.65f * Fbm(u, v, 16 * k, seed + 2);
  }
  if (p == "snow") return 0.4f * Fbm(u, v, 8 * k, seed);
  if (p == "rock") {
    float second = 0;
    float d = Cells(u, v, 4 * k, seed, &second);
    // The two nearest distances become equal where cells meet, so the crack is 1 on the border,
    // 0.5 at a difference of 0.03 and 0 from 0.06 on.
    float crack = 1 - Smoothstep(0.0f, 0.06f, second - d);
    return std::fmin(1.f, 0.7f * Fbm(u, v, 8 * k, seed + 1) + 0.6f * crack);
  }
  if (p == "water") {
    float n = Fbm(u, v, 4 * k, seed);
    return 0.5f + 0.5f * std::sin((u * 6 * k + v * 3 * k + n * 3) * kTau);
  }
  if (p == "metal") return 0.6f * Fbm(u * 0.05f, v * 4, 32 * k, seed) + 0.2f;
  if (p == "scales") {
    float second = 0;
    float d = Cells(u, v, 8 * k, seed, &second);
    return 1 - Smoothstep(0.0f, 0.12f, second - d);
  }
  if (p == "fur") return 0.5f * Fbm(u * 0.4f, v * 4, 8 * k, seed) + 0.5f * Fbm(u, v, 32 * k, seed + 4);
  // Any other name gives plain colour A.
  return 0;
}

}  // namespace

std::string Texture::Key() const {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%s|%.3f,%.3f,%.3f,%.3f|%.3f,%.3f,%.3f,%.3f|%.3f|%d", pattern.c_str(),
                colorA.r, colorA.g, colorA.b, colorA.a, colorB.r, colorB.g, colorB.b, colorB.a, scale, seed);
  return buf;
}

TextureImage GenerateTexture(const Texture& t, int size) {
  TextureImage img;
  img.width = img.height = size;
  img.rgba.resize(std::size_t(size) * size * 4);
  // Lattice periods are whole numbers, so the scale is rounded and kept at 1 or more: 2.6 gives 3,
  // and 0 gives 1.
  int k = std::max(1, int(std::lround(t.scale)));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half offset samples pixel centres.
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      float w = t.empty() ? 0.f : Pattern(t.pattern, u, v, k, t.seed);
      Vec4 c = glm::mix(t.colorA, t.colorB, std::fmin(1.f, std::fmax(0.f, w)));
      std::uint8_t* px = &img.rgba[(std::size_t(y) * size + x) * 4];
      // Clamped first because a value outside 0..1 would not fit the byte; 0.5 becomes 128.
      for (int i = 0; i < 4; ++i)
        px[i] = std::uint8_t(std::lround(std::fmin(1.f, std::fmax(0.f, c[i])) * 255));
    }
  return img;
}

}  // namespace eng
