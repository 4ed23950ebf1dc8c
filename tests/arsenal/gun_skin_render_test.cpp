// A skin reads on the gun it dresses: two skins of one gun drawn in daylight differ clearly
// in the gun's own pixels, and each shows its own hue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "arsenal/weapons_texture.h"
#include "art/art.h"
#include "platform/render/render_fixture.h"
#include "platform/visual/light.h"

namespace {

using eng::Vec3;
using render_test::kClear;
using render_test::RenderTest;

eng::Vec4 Hex(unsigned rgb) {
  return {float((rgb >> 16) & 255) / 255.f, float((rgb >> 8) & 255) / 255.f, float(rgb & 255) / 255.f, 1};
}

class GunSkins : public RenderTest {
 protected:
  // Mean colour of the pixels the gun covers, wearing `skin`.
  Vec3 MeanOfGun(SkinPattern pattern, unsigned base, unsigned accent) {
    art::RegisterArt();
    auto* gun = Model("gun:7", {0, 0, 0});
    gun->gameObject()->transform().SetLocalEulerAngles({0, 90, 0});
    PatternTexture skin{"skin " + std::to_string(base), pattern, Hex(base), Hex(accent)};
    gun->skin = GunSkinTexture(skin);  // as the held gun and the arsenal's stand wear it
    Draw();
    Vec3 sum{0};
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (!Near(At(x, y), Vec3(kClear), 0.04f)) sum += At(x, y), ++n;
    engine.Destroy(gun->gameObject());
    engine.Frame(1.0 / 60);
    return n > 200 ? sum / float(n) : Vec3(-1);
  }
};

TEST_F(GunSkins, TwoSkinsOfOneGunLookClearlyDifferent) {
  MakeCamera({0, 0.05f, -1.2f}, {0, 0.02f, 0});
  engine.CreateObject("Sun")->AddComponent<eng::Light>()->transform().SetLocalEulerAngles({50, -30, 0});
  // The hunter sniper's "Standard" and "Woodland", as the arsenal dresses them.
  Vec3 standard = MeanOfGun(SkinPattern::Solid, 0x4b4f3a, 0x2a2c20);
  Vec3 woodland = MeanOfGun(SkinPattern::Camo, 0x4f6b3a, 0x2e3d22);
  Vec3 red = MeanOfGun(SkinPattern::Solid, 0xa02020, 0x701010);
  std::printf("mean colour in the gun area: Standard %.0f/%.0f/%.0f, Woodland %.0f/%.0f/%.0f, red %.0f/%.0f/%.0f\n",
              standard.r * 255, standard.g * 255, standard.b * 255, woodland.r * 255, woodland.g * 255,
              woodland.b * 255, red.r * 255, red.g * 255, red.b * 255);
  ASSERT_GE(standard.r, 0) << "the gun is drawn";
  EXPECT_GT(glm::length(woodland - standard), 16 / 255.f);
  EXPECT_GT(woodland.g - woodland.r, standard.g - standard.r + 4 / 255.f) << "woodland is greener";
  EXPECT_GT(red.r - red.g, 30 / 255.f) << "a bright skin shows its colour, not the gun's dark paint";
}

}  // namespace
