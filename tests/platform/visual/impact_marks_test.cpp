// What shots leave and the flash's light: fixed rings that reuse the oldest slot, marks that
// fade out, bursts that end, and a light that dies within its flash.
#include "platform/visual/impact_marks.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/visual/point_light.h"

namespace {

using eng::Vec3;

// Members initialise in declaration order, so engine must stay above marks, whose initialiser
// creates an object in it. Each test gets a fresh engine and empty rings.
struct Marks : ::testing::Test {
  eng::Engine engine;
  eng::ImpactMarks* marks = engine.CreateObject("ImpactMarks")->AddComponent<eng::ImpactMarks>();
  // Rounds to the nearest whole frame of 1/60 s, so Run(0.1) steps 6 frames; the result can be up
  // to half a frame off the time asked for.
  void Run(double seconds) {
    for (long i = std::lround(seconds * 60); i > 0; --i) engine.Frame(1.0 / 60);
  }
};

TEST_F(Marks, ALongFightReusesTheOldestSlots) {
  const auto* first = &marks->decals()[0];
  // Indices kDecals to kDecals + 2 wrap round onto slots 0 to 2, which leaves slot 3 as the oldest
  // survivor, still at x = 3. The normal goes in with length 2 to show that it is normalised.
  for (int i = 0; i < eng::ImpactMarks::kDecals + 3; ++i)
    marks->AddDecal({float(i), 0, 0}, {0, 2, 0}, 0.2f, {0, 0, 0, 0.6f});
  EXPECT_EQ(&marks->decals()[0], first) << "no storage of its own grows";
  // The three newest overwrote the three oldest; the normal is kept as a unit vector.
  EXPECT_FLOAT_EQ(marks->decals()[2].position.x, float(eng::ImpactMarks::kDecals + 2));
  EXPECT_FLOAT_EQ(marks->decals()[3].position.x, 3);
  EXPECT_FLOAT_EQ(marks->decals()[0].normal.y, 1);
}

TEST_F(Marks, DecalsFadeOverTheEndOfTheirLifeAndBurstsEnd) {
  marks->decalLife = 3;
  marks->AddDecal({0, 0, 0}, {0, 1, 0}, 0.2f, {0, 0, 0, 0.6f});
  for (auto kind : {eng::BurstKind::Dust, eng::BurstKind::Snow, eng::BurstKind::Spray})
    marks->AddBurst({0, 0, 0}, {0, 1, 0}, kind, {1, 1, 1, 1});
  std::vector<eng::Particle> sprites;
  Run(0.1);
  for (const auto& b : marks->bursts())
    if (b.born >= 0) marks->BurstSprites(b, sprites);
  EXPECT_GT(sprites.size(), 20u);
  for (const auto& p : sprites) EXPECT_GT(p.position.y, -0.5f) << "thrown off the surface, not into it";
  const auto& d = marks->decals()[0];
  EXPECT_FLOAT_EQ(marks->DecalAlpha(d), 0.6f);
  // The fade starts at 2 s, so at 2.5 s the alpha is 0.6 * 0.5 = 0.3. The tolerance of 0.03 allows
  // about three frames of drift.
  Run(2.4);  // 2.5 of 3 s: halfway through the last third
  EXPECT_NEAR(marks->DecalAlpha(d), 0.3f, 0.03f);
  sprites.clear();
  for (const auto& b : marks->bursts()) marks->BurstSprites(b, sprites);
  EXPECT_TRUE(sprites.empty());
  // Brings the age to about 3.1 s, clear of the 3 s life, so the alpha can be compared with
  // exactly 0.
  Run(0.6);
  EXPECT_EQ(marks->DecalAlpha(d), 0);
}

TEST_F(Marks, MuzzleSmokeRollsOutAlongTheBarrelRisesAndThinsAway) {
  marks->AddBurst({0, 1, 0}, {0, 0, 1}, eng::BurstKind::Smoke, {0.8f, 0.8f, 0.8f, 1});
  auto puffs = [&] {
    std::vector<eng::Particle> out;
    marks->BurstSprites(marks->bursts()[0], out);
    return out;
  };
  auto centre = [](const std::vector<eng::Particle>& ps) {
    // The mean position of the puffs. An empty list would give the origin, hence the check that
    // early is not empty before it is used.
    Vec3 c{0};
    for (const auto& p : ps) c += p.position / float(ps.size());
    return c;
  };
  Run(0.1);
  auto early = puffs();
  ASSERT_FALSE(early.empty());
  Run(0.4);
  auto late = puffs();
  // Must be an ASSERT: the loop below indexes early by late's size and compares puffs pairwise,
  // which also relies on their order staying the same.
  ASSERT_EQ(late.size(), early.size()) << "the same puffs, a fixed number of them";
  EXPECT_GT(centre(early).z, 0.02f) << "out of the barrel";
  EXPECT_GT(centre(late).z, centre(early).z);
  EXPECT_GT(centre(late).y, centre(early).y) << "rising";
  for (std::size_t i = 0; i < late.size(); ++i) {
    EXPECT_GT(late[i].size, early[i].size) << "swelling";
    EXPECT_LT(late[i].color.a, early[i].color.a) << "thinning";
    EXPECT_LT(early[i].color.a, 0.5f) << "never a solid wall in front of the view";
    EXPECT_FALSE(late[i].additive);
  }
  // Half a second has already passed, so a full burstLife more ends well beyond the burst's end.
  Run(marks->burstLife);
  EXPECT_TRUE(puffs().empty());
}

TEST_F(Marks, AFlashLightDiesWithinItsFlashAndASteadyOneStays) {
  auto* light = engine.CreateObject("muzzle")->AddComponent<eng::PointLight>();
  EXPECT_EQ(light->CurrentIntensity(), 0) << "dark until it flashes";
  light->Flash();
  EXPECT_FLOAT_EQ(light->CurrentIntensity(), light->intensity);
  engine.Frame(1.0 / 60);
  float after = light->CurrentIntensity();
  EXPECT_GT(after, 0);
  EXPECT_LT(after, light->intensity);
  // The frame already run outweighs the half frame that Run may round away, so the whole duration
  // has passed.
  Run(light->duration);
  EXPECT_EQ(light->CurrentIntensity(), 0);
  // A duration of 0 means a steady light: it is back at full intensity without another Flash().
  light->duration = 0;
  EXPECT_FLOAT_EQ(light->CurrentIntensity(), light->intensity);
}

}  // namespace
