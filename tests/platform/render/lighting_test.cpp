// The sun's shadows, the quality levels and the resolution scale, and the ground's detail noise.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/render/render_fixture.h"
#include "platform/render/shadow_pass.h"
#include "platform/render/terrain_material.h"
#include "platform/visual/light.h"
#include "platform/visual/quality.h"

namespace {

using eng::QualityLevel;
using eng::Vec3;
using eng::Vec4;
using render_test::RenderTest;

float Luma(Vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A unit cube resting on a wide slab, the sun 45 degrees up along +x: the cube's shadow lies
// on the slab from x = 0.5 to 1.5.
class SunShadowTest : public RenderTest {
 protected:
  void Build(QualityLevel q) {
    engine.Service<eng::Renderer>().SetQuality(q);
    camera = MakeCamera({0, 6, -5}, {0.5f, 0, 0});
    Model("cube", {0, -0.05f, 0}, {0.8f, 0.8f, 0.8f, 1})->gameObject()->transform().localScale = {14, 0.1f,
                                                                                                  14};
    Model("cube", {0, 0.5f, 0}, {0.7f, 0.4f, 0.3f, 1});
    auto* sun = engine.CreateObject("Sun");
    sun->transform().localPosition = {0, 10, 0};
    sun->transform().LookAt(Vec3(0, 10, 0) + Vec3(1, -1, 0));
    sun->AddComponent<eng::Light>()->intensity = 1;
    Draw();
  }
  // Brightness of the slab's top at a ground point, seen through the test camera.
  float GroundAt(float x, float z) const {
    const auto& tf = camera->transform();
    eng::Quat q = glm::normalize(tf.rotation());
    eng::Mat4 view = glm::mat4_cast(glm::conjugate(q)) * glm::translate(eng::Mat4(1), -tf.position());
    eng::Mat4 proj = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), float(w) / float(h),
                                           camera->nearClipPlane, camera->farClipPlane);
    Vec4 c = proj * view * Vec4(x, 0, z, 1);
    int px = int((c.x / c.w * 0.5f + 0.5f) * float(w)), py = int((0.5f - c.y / c.w * 0.5f) * float(h));
    EXPECT_TRUE(px >= 0 && px < w && py >= 0 && py < h) << x << "," << z;
    return Luma(At(std::clamp(px, 0, w - 1), std::clamp(py, 0, h - 1)));
  }
  eng::Camera* camera = nullptr;
};

TEST_F(SunShadowTest, CasterDarkensTheGroundRightUpToItsFootWithShadowsOn) {
  Build(QualityLevel::Medium);
  ASSERT_TRUE(engine.Service<eng::Renderer>().stats().shadows);
  float lit = GroundAt(-1.5f, 0);
  // In shadow at the foot (no gap between caster and shadow) and in the middle of it.
  EXPECT_LT(GroundAt(0.62f, 0), lit * 0.75f);
  EXPECT_LT(GroundAt(1.0f, 0), lit * 0.75f);
  // Lit again past the shadow's end, and the open slab evenly lit: no stripes of self-shadow.
  for (Vec3 p :
       {Vec3(2.6f, 0, 0), Vec3(-1.5f, 0, 1.5f), Vec3(-2.5f, 0, -1), Vec3(2.5f, 0, 2), Vec3(0, 0, 2.5f)})
    EXPECT_NEAR(GroundAt(p.x, p.z), lit, 0.04f) << p.x << "," << p.z;
}

TEST_F(SunShadowTest, LowQualityDrawsNoShadowMap) {
  Build(QualityLevel::Low);
  EXPECT_FALSE(engine.Service<eng::Renderer>().stats().shadows);
  EXPECT_STREQ(engine.Service<eng::Renderer>().stats().quality, "low");
  // The ground behind the cube is as bright as the open ground (a soft blob stands in only
  // for animated models).
  EXPECT_NEAR(GroundAt(1.2f, 0), GroundAt(-1.5f, 0), 0.04f);
}

TEST(ShadowFit, CoveredGroundMovesInWholeTexelsSoEdgesStayStill) {
  const Vec3 sun = glm::normalize(Vec3(0.4f, -1, 0.3f));
  eng::ShadowView a = eng::FitShadowView({3, 2, 5}, {0, 0, 1}, sun, 40, 1024);
  // The eye walks a third of a texel: a fixed world point lands on the same spot of a texel.
  eng::ShadowView b = eng::FitShadowView({3 + a.texel / 3, 2, 5}, {0, 0, 1}, sun, 40, 1024);
  Vec4 p(10, 0, 20, 1);
  float dx = ((b.lookup * p).x - (a.lookup * p).x) * 1024, dy = ((b.lookup * p).y - (a.lookup * p).y) * 1024;
  EXPECT_NEAR(dx, std::round(dx), 1e-2f);
  EXPECT_NEAR(dy, std::round(dy), 1e-2f);
  // The ground ahead of the eye and under it is in the map.
  for (Vec3 g : {Vec3(3, 0, 5), Vec3(3, 0, 35), Vec3(-10, 0, 20)}) {
    Vec4 s = a.lookup * Vec4(g, 1);
    EXPECT_TRUE(s.x > 0 && s.x < 1 && s.y > 0 && s.y < 1 && s.z > 0 && s.z < 1) << g.x << "," << g.z;
  }
}

TEST(Quality, LevelsByNameAndByMeasuredFrameTime) {
  for (QualityLevel q : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High})
    EXPECT_EQ(eng::ParseQuality(eng::QualityFor(q).name), q);
  EXPECT_FALSE(eng::ParseQuality("ultra").has_value());
  EXPECT_FALSE(eng::ParseQuality("").has_value());
  // Low keeps everything but the shadow map and the grass.
  EXPECT_EQ(eng::QualityFor(QualityLevel::Low).shadowMapSize, 0);
  EXPECT_FALSE(eng::QualityFor(QualityLevel::Low).grass);
  EXPECT_GT(eng::QualityFor(QualityLevel::Medium).shadowMapSize, 0);
  struct Case {
    double ms;
    QualityLevel want;
  } cases[] = {{8, QualityLevel::High},    {16.7, QualityLevel::High}, {20, QualityLevel::Medium},
               {33, QualityLevel::Medium}, {45, QualityLevel::Low},    {0, QualityLevel::Medium}};
  for (const Case& c : cases) EXPECT_EQ(eng::QualityForFrameTime(c.ms), c.want) << c.ms;
}

TEST(ResolutionScaler, StepsDownWhileSlowStopsAtTheFloorAndClimbsBack) {
  eng::ResolutionScaler s(1000.0 / 60);
  auto run = [&](double ms, int frames, float floor) {
    for (int i = 0; i < frames; ++i) s.Update(ms, floor);
    return s.scale();
  };
  EXPECT_FLOAT_EQ(run(16, 200, 0.6f), 1.f);  // on target: full size
  // One stall among steady frames is averaged away.
  run(16, 19, 0.6f);
  EXPECT_FLOAT_EQ(run(40, 1, 0.6f), 1.f);
  EXPECT_NEAR(run(30, 20, 0.6f), 0.9f, 1e-5f);   // slow: one step per settled average
  EXPECT_NEAR(run(30, 400, 0.6f), 0.6f, 1e-5f);  // never under the floor
  EXPECT_NEAR(run(17, 100, 0.6f), 0.6f, 1e-5f);  // just under the target: holds
  EXPECT_FLOAT_EQ(run(8, 400, 0.6f), 1.f);       // room to spare: back to full size
}

TEST(TerrainDetail, NoiseRepeatsSeamlesslyAndHasContrast) {
  const int n = 64;
  std::vector<std::uint8_t> px = eng::TerrainDetailNoise(n, 3);
  ASSERT_EQ(px.size(), std::size_t(n * n));
  auto at = [&](int x, int y) { return int(px[std::size_t(y) * n + x]); };
  double inside = 0, seamX = 0, seamY = 0;
  for (int i = 0; i < n; ++i) {
    inside += std::abs(at(n / 2, i) - at(n / 2 - 1, i));
    seamX += std::abs(at(0, i) - at(n - 1, i));
    seamY += std::abs(at(i, 0) - at(i, n - 1));
  }
  EXPECT_LT(seamX, inside * 2 + n);
  EXPECT_LT(seamY, inside * 2 + n);
  auto [lo, hi] = std::minmax_element(px.begin(), px.end());
  EXPECT_GT(*hi - *lo, 80);
  EXPECT_EQ(eng::TerrainDetailNoise(n, 3), px);  // the same every run
}

}  // namespace
