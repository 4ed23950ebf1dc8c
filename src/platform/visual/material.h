#pragma once
// Materials and generated textures. There are no image assets: a texture is a description
// (a pattern and two colours) that the renderer turns into pixels once and caches.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

// A generated texture. Patterns: "none", "noise", "stripes", "spots", "camo", "checker", "wood",
// "bark", "leaves", "grass", "sand", "snow", "rock", "water", "metal", "scales", "fur".
struct Texture {
  std::string pattern = "none";
  Vec4 colorA{1, 1, 1, 1};
  Vec4 colorB{0.5f, 0.5f, 0.5f, 1};
  float scale = 1;  // pattern repeats per texture tile
  int seed = 0;

  bool empty() const { return pattern.empty() || pattern == "none"; }
  // Stable text naming this texture (cache key, logs).
  std::string Key() const;
  bool operator==(const Texture& o) const = default;
};

// Square RGBA8 pixels of a texture, rows top to bottom; size is a power of two.
struct TextureImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};
TextureImage GenerateTexture(const Texture& t, int size = 256);

// A material that several renderers may share, so that changing it (a tree texture for the
// mission of the day, a scrolling water offset) changes every user at once.
struct Material {
  std::string name;
  Vec4 color{1, 1, 1, 1};  // alpha < 1 draws blended, after opaque geometry
  Texture texture;         // multiplied into the model's own colours where the model is skinnable
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  Vec3 emission{0, 0, 0};  // added after lighting (glow of lamps and flashes)
  bool unlit = false;
};
using MaterialPtr = std::shared_ptr<Material>;
inline MaterialPtr MakeMaterial(std::string name, Vec4 color = {1, 1, 1, 1}, Texture tex = {}) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = color;
  m->texture = std::move(tex);
  return m;
}

// Colour from 0xRRGGBB.
inline Vec4 Rgb(std::uint32_t hex, float a = 1) {
  return {float((hex >> 16) & 255) / 255.f, float((hex >> 8) & 255) / 255.f, float(hex & 255) / 255.f, a};
}

}  // namespace eng
