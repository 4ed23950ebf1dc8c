#pragma once
// What shots leave behind: a short burst where a shot lands (dust or snow thrown off the
// ground, a spray on a creature), the smoke a shot leaves at the muzzle, and a mark on the
// surface that stays a while and fades.
// Both live in fixed rings, so a long fight never allocates; the oldest mark makes way.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/visual/particle_effect.h"

namespace eng {

// Smoke rolls out along its normal (the barrel) and rises, instead of bursting off a surface.
enum class BurstKind { Dust, Snow, Spray, Smoke };

class ImpactMarks : public Component {
  ENG_COMPONENT(ImpactMarks)
 public:
  static constexpr int kDecals = 48;
  // Room for every hit and every muzzle puff of a second of quick fire.
  static constexpr int kBursts = 32;

  struct Decal {
    Vec3 position{0}, normal{0, 1, 0};
    float size = 0.2f;
    Vec4 color{0, 0, 0, 0.6f};
    double born = -1;  // game time; < 0 unused
  };
  struct Burst {
    Vec3 position{0}, normal{0, 1, 0};
    Vec4 color{1};
    float size = 1;
    BurstKind kind = BurstKind::Dust;
    int seed = 0;
    double born = -1;
  };

  float decalLife = 12;    // seconds until a mark has faded away
  float burstLife = 0.9f;  // seconds a burst lasts

  void AddDecal(const Vec3& at, const Vec3& normal, float size, const Vec4& color);
  void AddBurst(const Vec3& at, const Vec3& normal, BurstKind kind, const Vec4& color, float size = 1);
  void Clear();

  const std::array<Decal, kDecals>& decals() const { return decals_; }
  const std::array<Burst, kBursts>& bursts() const { return bursts_; }
  // Opacity of a mark now: full for most of its life, fading over the last third; 0 when gone.
  float DecalAlpha(const Decal& d) const;
  // Appends the sprites of a burst now (world space; +Z of a sprite is unused). Nothing once
  // the burst is over.
  void BurstSprites(const Burst& b, std::vector<Particle>& out) const;

  void VisitFields(FieldVisitor& v) override {
    v.Visit("decalLife", decalLife);
    v.Visit("burstLife", burstLife);
  }

 private:
  std::array<Decal, kDecals> decals_{};
  std::array<Burst, kBursts> bursts_{};
  int nextDecal_ = 0, nextBurst_ = 0, serial_ = 0;
};

}  // namespace eng
