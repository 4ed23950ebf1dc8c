/*
 * Computes skin patterns and gun pictures from arithmetic instead of loading images.
 * PatternTexture picks the base or the accent colour for a point, with a hash seeded by the skin's
 * name supplying the irregular patterns, and GunSprite lays that paint over a gun outline made of
 * boxes. GunSkinTexture describes the same skin as an engine texture for the 3-D model, and
 * WeaponsTexture looks skins up by gun and skin number and puts one on a gun's material. The small
 * tables at the top turn pattern and model names into enum values and back.
 */
#include "arsenal/weapons_texture.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/errors.h"
#include "platform/core/object.h"

namespace {

struct Named {
  const char* name;
  int value;
};
constexpr Named kPatterns[] = {{"solid", int(SkinPattern::Solid)},
                               {"stripes", int(SkinPattern::Stripes)},
                               {"camo", int(SkinPattern::Camo)},
                               {"digital", int(SkinPattern::Digital)},
                               {"tiger", int(SkinPattern::Tiger)}};
constexpr Named kModels[] = {{"sniper", int(GunModel::Sniper)},   {"rifle", int(GunModel::Rifle)},
                             {"shotgun", int(GunModel::Shotgun)}, {"smg", int(GunModel::Smg)},
                             {"pistol", int(GunModel::Pistol)},   {"lmg", int(GunModel::Lmg)}};

// The match is exact, including case. `out` is written only on success, so callers must check the
// result before reading it.
template <std::size_t N>
bool Lookup(const Named (&table)[N], const std::string& text, int& out) {
  for (auto& e : table)
    if (text == e.name) {
      out = e.value;
      return true;
    }
  return false;
}

template <std::size_t N>
const char* NameOf(const Named (&table)[N], int v) {
  for (auto& e : table)
    if (e.value == v) return e.name;
  return "?";
}

// Each step can be undone (a shift-xor or an odd multiplier modulo 2^32), so different inputs
// never collide, and neighbouring lattice points still get unrelated values. Zero maps to zero.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

std::uint32_t Seed(const std::string& s) {
  std::uint32_t h = 2166136261U;
  // FNV-1a over the bytes; taking them as unsigned char gives the same seed whether plain char is
  // signed or not.
  for (unsigned char c : s) h = (h ^ c) * 16777619U;
  return h;
}

// 0..1 at a lattice point.
float Lattice(std::uint32_t seed, int x, int y) {
  // Keeps the low 16 bits, so both 0 and 1 can occur. Negative coordinates merely wrap in the
  // unsigned casts.
  return float(Hash(seed ^ Hash(std::uint32_t(x) * 73856093U ^ std::uint32_t(y) * 19349663U)) & 0xFFFF) /
         65535.f;
}

// Smooth value noise, period `cells` lattice cells per unit, tiling over [0, 1].
float Noise(std::uint32_t seed, float u, float v, int cells) {
  float x = u * float(cells), y = v * float(cells);
  // With 4 cells, u = 0.9 gives x = 3.6: cell 3 and fraction 0.6, blended with point 4, which `at`
  // wraps to point 0. That is why the right edge meets the left one without a seam.
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - float(x0), fy = y - float(y0);
  // Eases the fraction (0.6 becomes 0.648) so the slope is zero at each lattice line and no
  // creases show there.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  auto at = [&](int i, int j) {
    // The remainder of a negative number is negative in C++, hence the second step: with 4 cells,
    // -1 gives -1, then 3, and stays 3.
    return Lattice(seed, ((i % cells) + cells) % cells, ((j % cells) + cells) % cells);
  };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  // Blends along x on the upper and the lower row, then between the two rows by fy.
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Fractional part that also works below zero: -0.25 becomes 0.75, where a plain cast would mirror
// the pattern around 0.
float Wrap(float t) { return t - std::floor(t); }

// Clamps before scaling, so a colour brightened past 1 becomes 255 instead of wrapping round to a
// dark value.
std::uint8_t Channel(float c) { return std::uint8_t(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

// The gun outlines, as boxes (u0, v0, u1, v1) on a side view with the muzzle to the right.
struct Box {
  float u0, v0, u1, v1;
};
// Boxes may overlap and their order does not matter, as Covers only asks whether one of them holds
// the point. The lists are built once and live until exit, so the returned reference stays valid.
const std::vector<Box>& Outline(GunModel m) {
  static const std::vector<Box> sniper = {{0.02f, 0.48f, 0.24f, 0.74f}, {0.20f, 0.46f, 0.58f, 0.60f},
                                          {0.58f, 0.50f, 0.98f, 0.55f}, {0.28f, 0.30f, 0.56f, 0.40f},
                                          {0.33f, 0.40f, 0.36f, 0.46f}, {0.48f, 0.40f, 0.51f, 0.46f},
                                          {0.30f, 0.60f, 0.36f, 0.80f}, {0.40f, 0.60f, 0.46f, 0.72f}};
  static const std::vector<Box> rifle = {{0.04f, 0.42f, 0.26f, 0.64f}, {0.24f, 0.38f, 0.62f, 0.56f},
                                         {0.62f, 0.44f, 0.94f, 0.50f}, {0.34f, 0.30f, 0.52f, 0.38f},
                                         {0.32f, 0.56f, 0.38f, 0.80f}, {0.44f, 0.56f, 0.52f, 0.86f}};
  static const std::vector<Box> shotgun = {{0.04f, 0.44f, 0.28f, 0.66f},
                                           {0.26f, 0.40f, 0.56f, 0.56f},
                                           {0.56f, 0.42f, 0.96f, 0.49f},
                                           {0.56f, 0.50f, 0.86f, 0.56f},
                                           {0.30f, 0.56f, 0.36f, 0.78f}};
  static const std::vector<Box> smg = {{0.10f, 0.40f, 0.26f, 0.52f},
                                       {0.24f, 0.34f, 0.66f, 0.54f},
                                       {0.66f, 0.40f, 0.86f, 0.47f},
                                       {0.34f, 0.54f, 0.42f, 0.80f},
                                       {0.48f, 0.54f, 0.54f, 0.88f}};
  static const std::vector<Box> pistol = {
      {0.24f, 0.30f, 0.80f, 0.46f}, {0.26f, 0.46f, 0.44f, 0.84f}, {0.44f, 0.46f, 0.52f, 0.56f}};
  static const std::vector<Box> lmg = {{0.02f, 0.42f, 0.24f, 0.64f}, {0.22f, 0.36f, 0.64f, 0.58f},
                                       {0.64f, 0.44f, 0.98f, 0.51f}, {0.36f, 0.58f, 0.56f, 0.82f},
                                       {0.28f, 0.58f, 0.34f, 0.80f}, {0.80f, 0.51f, 0.82f, 0.72f}};
  switch (m) {
    case GunModel::Sniper:
      return sniper;
    case GunModel::Rifle:
      return rifle;
    case GunModel::Shotgun:
      return shotgun;
    case GunModel::Smg:
      return smg;
    case GunModel::Pistol:
      return pistol;
    case GunModel::Lmg:
      return lmg;
  }
  // Reached only by a value outside the enum, which is drawn as a rifle.
  return rifle;
}

}  // namespace

bool ParseSkinPattern(const std::string& text, SkinPattern& out) {
  int v;
  // `v` is still unset when the lookup fails, so this return must come before it is read; the
  // caller's `out` then keeps its old value.
  if (!Lookup(kPatterns, text, v)) return false;
  out = SkinPattern(v);
  return true;
}

bool ParseGunModel(const std::string& text, GunModel& out) {
  int v;
  if (!Lookup(kModels, text, v)) return false;
  out = GunModel(v);
  return true;
}

const char* SkinPatternName(SkinPattern p) { return NameOf(kPatterns, int(p)); }
const char* GunModelName(GunModel m) { return NameOf(kModels, int(m)); }

// ---------------------------------------------------------------- PatternTexture

eng::Vec4 PatternTexture::ColorAt(float u, float v) const {
  // Wrapping makes the pattern repeat every unit, so callers may pass coordinates beyond 1, as
  // GunSprite does to get two repeats.
  u = Wrap(u);
  v = Wrap(v);
  // Skins of the same name and pattern get the same layout whatever their colours. Renaming a skin
  // redraws its camo, digital or tiger pattern; solid and stripes ignore the seed.
  std::uint32_t seed = Seed(name);
  bool accent = false;
  switch (pattern) {
    case SkinPattern::Solid:
      break;
    case SkinPattern::Stripes:
      // Diagonal bands of equal width, four to a unit: at v = 0, u = 0.1 gives 0.4 and the accent,
      // u = 0.2 gives 0.8 and the base. The factor must be whole or the bands break at the tile
      // edge.
      accent = Wrap((u + v) * 4.f) < 0.5f;
      break;
    case SkinPattern::Camo: {
      // Large blotches plus finer detail. The weights add up to 1, so n stays within 0..1 and the
      // threshold keeps its meaning; the changed seed stops the two layers from echoing each
      // other.
      float n = Noise(seed, u, v, 4) * 0.7f + Noise(seed ^ 0x9e3779b9U, u, v, 9) * 0.3f;
      accent = n > 0.52f;
      break;
    }
    case SkinPattern::Digital: {
      // Cuts the unit into 16 by 16 flat squares (u = 0.3 falls in column 4), of which roughly 40%
      // take the accent.
      int cx = int(u * 16.f), cy = int(v * 16.f);
      accent = Lattice(seed, cx, cy) < 0.4f;
      break;
    }
    case SkinPattern::Tiger: {
      // Noise is centred on zero, giving at most 0.175 either way; times 6 below, that shifts a
      // stripe by up to about one period.
      float wobble = (Noise(seed, u, v, 5) - 0.5f) * 0.35f;
      accent = Wrap(u * 6.f + wobble * 6.f) < 0.28f;
      break;
    }
  }
  return accent ? accentColor : baseColor;
}

std::vector<std::uint8_t> PatternTexture::Pixels(int width, int height) const {
  // A negative size counts as zero and yields an empty buffer instead of a huge allocation after
  // the cast to size_t.
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Samples pixel centres: a width of 2 reads u = 0.25 and 0.75. Rows run from v = 0 on, four
      // bytes a pixel in r, g, b, a order.
      eng::Vec4 c = ColorAt((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
      out[i++] = Channel(c.r);
      out[i++] = Channel(c.g);
      out[i++] = Channel(c.b);
      out[i++] = Channel(c.a);
    }
  return out;
}

// ---------------------------------------------------------------- GunSprite

bool GunSprite::Covers(float u, float v) const {
  // The upper bounds are exclusive, so boxes that meet at an edge do not both claim it.
  for (const Box& b : Outline(model))
    if (u >= b.u0 && u < b.u1 && v >= b.v0 && v < b.v1) return true;
  return false;
}

std::vector<std::uint8_t> GunSprite::Pixels(int width, int height) const {
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4, 0);
  std::size_t i = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, i += 4) {
      float u = (float(x) + 0.5f) / float(width), v = (float(y) + 0.5f) / float(height);
      // The buffer starts as zeros, so a skipped pixel stays fully transparent. The loop header
      // advances `i`, which keeps it in step despite the `continue`.
      if (!Covers(u, v)) continue;
      // Pattern in gun space so that stripes run along the barrel; a little top light for shape.
      eng::Vec4 c = paint.ColorAt(u * 2.f, v * 2.f);
      // Falls from 1.1 at the top to 0.8 at the bottom; Channel caps what exceeds 1, and alpha is
      // left unlit.
      float light = 1.1f - 0.3f * v;
      out[i] = Channel(c.r * light);
      out[i + 1] = Channel(c.g * light);
      out[i + 2] = Channel(c.b * light);
      out[i + 3] = Channel(c.a);
    }
  return out;
}

// ---------------------------------------------------------------- WeaponsTexture

std::shared_ptr<const GunSprite> WeaponsTexture::GetTexture(int weaponNo, int textureNo) const {
  const Weapons& gun = eng::At(weapons, weaponNo);
  return eng::At(gun.skins, textureNo).texture;
}

void WeaponsTexture::SetMaterial(int weaponNo, int textureNo) {
  // Numbers outside the lists leave the material as it is. The negative test comes first because
  // the cast would turn -1 into a huge index.
  if (weaponNo < 0 || std::size_t(weaponNo) >= weapons.size()) return;
  Weapons& gun = weapons[std::size_t(weaponNo)];
  if (textureNo < 0 || std::size_t(textureNo) >= gun.skins.size()) return;
  // A gun without a material is a broken asset; the engine reports it like any missing reference.
  eng::Need(gun.material.get(), "gun material").mainTexture = gun.skins[std::size_t(textureNo)].gunTexture;
}

// The engine texture only approximates the picture: tiger shares the stripes pattern, digital
// becomes a checker and solid a noise of its two colours.
eng::Texture GunSkinTexture(const PatternTexture& t) {
  eng::Texture out;
  switch (t.pattern) {
    case SkinPattern::Solid:
      out.pattern = "noise";
      break;
    case SkinPattern::Stripes:
    case SkinPattern::Tiger:
      out.pattern = "stripes";
      break;
    case SkinPattern::Camo:
      out.pattern = "camo";
      break;
    case SkinPattern::Digital:
      out.pattern = "checker";
      break;
  }
  // The skin colours are paint as the arsenal's pictures show it; on the lit model the shading
  // takes about half of it away, so the texture carries them brighter and the pattern reads.
  auto lift = [](eng::Vec4 c) { return eng::Vec4(glm::min(eng::Vec3(c) * kLitSkinGain, eng::Vec3(1)), c.a); };
  // Each channel is capped at 1 after the gain, so a bright colour can lose some of its tint;
  // alpha passes through unchanged.
  out.colorA = lift(t.baseColor);
  out.colorB = lift(t.accentColor);
  out.scale = t.pattern == SkinPattern::Digital ? 8.f : 2.f;
  // The mask keeps the seed small and non-negative. std::hash may differ between standard
  // libraries, so unlike Seed it does not promise the same layout everywhere.
  out.seed = int(std::hash<std::string>{}(t.name) & 0xffff);
  return out;
}
