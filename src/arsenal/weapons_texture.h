#pragma once
// The pictures and textures that go with each gun and skin. There is no art: every picture is a
// small description (a pattern in two colours, a gun outline) that the renderer turns into pixels
// with Pixels(). Read-only at run time, never saved; indexed in step with a WeaponsData inventory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/visual/material.h"

enum class SkinPattern { Solid, Stripes, Camo, Digital, Tiger };
enum class GunModel { Sniper, Rifle, Shotgun, Smg, Pistol, Lmg };

// Names used in content files ("camo", "sniper"); false when the name is unknown.
bool ParseSkinPattern(const std::string& text, SkinPattern& out);
bool ParseGunModel(const std::string& text, GunModel& out);
const char* SkinPatternName(SkinPattern p);
const char* GunModelName(GunModel m);

// A generated texture: a pattern in a base and an accent colour.
struct PatternTexture {
  std::string name;  // also seeds the pattern, so two skins with one pattern still differ
  SkinPattern pattern = SkinPattern::Solid;
  eng::Vec4 baseColor{0.3f, 0.3f, 0.3f, 1};
  eng::Vec4 accentColor{0.1f, 0.1f, 0.1f, 1};

  // Colour at u, v in [0, 1] (tiles beyond).
  eng::Vec4 ColorAt(float u, float v) const;
  // RGBA, 8 bits per channel, top row first.
  std::vector<std::uint8_t> Pixels(int width, int height) const;
};

// How much brighter a skin's colours go onto the lit gun model than on its flat picture.
inline constexpr float kLitSkinGain = 1.8f;

// The renderer's texture for a skin's pattern, on the 3-D models of a gun.
eng::Texture GunSkinTexture(const PatternTexture& t);

// The picture of a gun in one skin, as menus and popups show it: the gun's side view, muzzle to
// the right, painted with the skin on a transparent background.
struct GunSprite {
  std::string name;
  GunModel model = GunModel::Rifle;
  PatternTexture paint;

  // True where the gun's outline covers u, v in [0, 1] (v down).
  bool Covers(float u, float v) const;
  std::vector<std::uint8_t> Pixels(int width, int height) const;
};

// The material of a gun's 3-D model in the gameplay scene; the held model's WornSkin reads
// mainTexture each frame, so changing it re-dresses the gun at once.
struct GunMaterial {
  std::string name;
  eng::Vec4 color{1, 1, 1, 1};
  std::shared_ptr<const PatternTexture> mainTexture;
};

class WeaponsTexture {
 public:
  struct Weapons {
    struct Skins {
      std::string name;
      std::shared_ptr<const GunSprite> texture;          // picture in menus
      std::shared_ptr<const PatternTexture> gunTexture;  // put on the model's material when worn
    };
    std::string name;
    std::vector<Skins> skins;
    std::shared_ptr<GunMaterial> material;
  };

  std::string assetName;
  std::vector<Weapons> weapons;

  // The picture of skin textureNo of gun weaponNo. Throws eng::IndexOutOfRange outside a list
  // (callers keep the picture they had).
  std::shared_ptr<const GunSprite> GetTexture(int weaponNo, int textureNo) const;
  // Puts skin textureNo's texture on gun weaponNo's material; nothing outside a list.
  void SetMaterial(int weaponNo, int textureNo);
};
