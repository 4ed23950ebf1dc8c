// Terrain, vegetation, effects and the small components, with tiny scenes where they need one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/visual/light.h"
#include "platform/visual/material.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/particle_effect.h"
#include "platform/visual/render_settings.h"
#include "platform/visual/terrain_visual.h"
#include "platform/visual/turntable.h"
#include "platform/visual/vegetation_group.h"

namespace {

using eng::Engine;
using eng::Vec3;

// The smallest useful terrain: 3 by 2 samples, 10 units apart, cover 20 by 10 units. The object is
// moved off the origin so that tests can tell terrain coordinates from world ones. Tests that need
// more ground call Generate, which replaces these samples.
struct TerrainFixture : ::testing::Test {
  Engine engine;
  eng::TerrainVisual* terrain = nullptr;
  void SetUp() override {
    auto* o = engine.CreateObject("Terrain");
    o->transform().localPosition = {-50, 2, -50};
    terrain = o->AddComponent<eng::TerrainVisual>();
    terrain->width = 3;
    terrain->depth = 2;
    terrain->cellSize = 10;
    terrain->heights = {0, 1, 2, 3, 4, 5};  // z = 0 row, then z = 1 row
  }
};

// HeightAt takes coordinates relative to the terrain's corner and leaves out the object's own
// height of 2. At (10, 5) the point lies halfway between sample 1 in the first row and sample 4 in
// the second, hence 2.5.
TEST_F(TerrainFixture, HeightsAreBilinearAndClamped) {
  EXPECT_FLOAT_EQ(terrain->HeightAt(0, 0), 0);
  EXPECT_FLOAT_EQ(terrain->HeightAt(20, 10), 5);
  EXPECT_FLOAT_EQ(terrain->HeightAt(5, 0), 0.5f);
  EXPECT_FLOAT_EQ(terrain->HeightAt(10, 5), 2.5f);
  EXPECT_FLOAT_EQ(terrain->HeightAt(-30, 0), 0) << "clamped to the edge";
  EXPECT_FLOAT_EQ(terrain->HeightAt(500, 500), 5);
  EXPECT_TRUE(terrain->Contains(20, 10));
  EXPECT_FALSE(terrain->Contains(20.5f, 10));
  // Width and depth still ask for 6 samples, so both the height lookup and the mesh builder have
  // to compare the array's size with them before indexing.
  terrain->heights.resize(2);  // inconsistent data reads as flat, not out of bounds
  EXPECT_FLOAT_EQ(terrain->HeightAt(10, 5), 0);
  EXPECT_TRUE(eng::BuildTerrainMesh(*terrain, 0, 0, 2, 1).empty());
}

TEST_F(TerrainFixture, MeshCoversTheCellsFacingUp) {
  terrain->Generate(65, 65, 2, 12, 4);
  EXPECT_EQ(terrain->heights.size(), 65u * 65u);
  auto full = eng::BuildTerrainMesh(*terrain, 0, 0, 32, 32);
  EXPECT_EQ(full.vertices.size(), 33u * 33u);
  EXPECT_EQ(full.triangleCount(), 32u * 32u * 2u);
  // With counter-clockwise winding seen from above, the cross product of two edges points to +Y. A
  // flipped triangle would fail here.
  for (std::size_t i = 0; i < full.indices.size(); i += 3) {
    auto& a = full.vertices[full.indices[i]].position;
    auto& b = full.vertices[full.indices[i + 1]].position;
    auto& c = full.vertices[full.indices[i + 2]].position;
    ASSERT_GT(glm::cross(b - a, c - a).y, 0) << "faces up";
  }
  EXPECT_FLOAT_EQ(full.bounds.max.x, 64);
  // A step of 4 turns 32 cells a side into 8, at two triangles per cell.
  auto coarse = eng::BuildTerrainMesh(*terrain, 0, 0, 32, 32, 4);
  EXPECT_EQ(coarse.triangleCount(), 8u * 8u * 2u);
  // The skirt adds four triangles for each of the 8 border edges on each of the 4 sides, 128 in
  // all.
  auto skirted = eng::BuildTerrainMesh(*terrain, 0, 0, 32, 32, 4, 3);
  EXPECT_EQ(skirted.triangleCount(), coarse.triangleCount() + 4u * 8u * 4u);
  // The wide tolerance is needed because the skirt hangs from the border, which may lie higher
  // than the lowest inner vertex. The new minimum can then be anything from 3 below the old one to
  // no lower at all.
  EXPECT_NEAR(skirted.bounds.min.y, coarse.bounds.min.y - 3, 3.01f);
  // A chunk at the far edge keeps the last sample.
  auto edge = eng::BuildTerrainMesh(*terrain, 32, 32, 64, 64, 3);
  // Steps of 3 from sample 32 reach 62 and would then jump past 64. Ending at 62 would put the
  // edge at 124 and leave a gap, so the last sample is added, at 64 * 2 = 128.
  EXPECT_FLOAT_EQ(edge.bounds.max.x, 128);
}

// The 51 samples span 100 units, so with its corner at -50 the terrain is centred on the group at
// the origin. The 60-unit area reaches 30 units each way and fits well inside.
TEST_F(TerrainFixture, PlantsStandOnTheGroundOutsideTheClearing) {
  terrain->Generate(51, 51, 2, 10, 9);
  auto* o = engine.CreateObject("pine01");
  auto* g = o->AddComponent<eng::VegetationGroup>();
  g->kinds = " pine , snow_pine,,dead_tree ";
  EXPECT_EQ(g->KindList(), (std::vector<std::string>{"pine", "snow_pine", "dead_tree"}));
  g->count = 80;
  g->areaSize = {60, 0, 60};
  g->clearRadius = 10;
  auto plants = g->Scatter(terrain);
  // The clearing moves plants elsewhere but does not reduce their number: the full count is still
  // delivered.
  EXPECT_EQ(plants.size(), 80u);
  std::set<int> kinds;
  for (auto& p : plants) {
    Vec3 pos = Vec3(p.world[3]);
    EXPECT_GE(std::hypot(pos.x, pos.z), 10.f);
    EXPECT_LE(std::fabs(pos.x), 30.f);
    // Adding 50 turns world x and z into terrain coordinates, and adding 2 puts back the object's
    // height, which HeightAt omits.
    float ground = terrain->HeightAt(pos.x + 50, pos.z + 50) + 2;
    EXPECT_NEAR(pos.y, ground, 0.2f);
    kinds.insert(p.kind);
  }
  EXPECT_EQ(kinds.size(), 3u);
  // The same seed scatters the same way; another seed does not.
  auto again = g->Scatter(terrain);
  EXPECT_EQ(again[7].world, plants[7].world);
  g->seed = 2;
  EXPECT_NE(g->Scatter(terrain)[7].world, plants[7].world);
  // Off the terrain nothing grows; without a terrain plants stand at the group's height.
  o->transform().localPosition = {500, 0, 500};
  // The area now runs from 470 to 530, far past the terrain's edge at 50. HeightAt would clamp
  // there and still give a height, so plants must be dropped by position.
  EXPECT_TRUE(g->Scatter(terrain).empty());
  o->transform().localPosition = {0, 7, 0};
  for (auto& p : g->Scatter(nullptr)) EXPECT_FLOAT_EQ(p.world[3].y, 7);
}

// EvaluateEffect works out the sprites from the age it is given, so the test can jump to any
// moment without running frames. Past EffectLength the result must be empty.
TEST(ParticleEffects, SpritesFollowTheirAge) {
  for (const std::string e : {"muzzle_flash", "blood", "impact", "sparks", "dust", "smoke"}) {
    SCOPED_TRACE(e);
    std::vector<eng::Particle> start, later;
    eng::EvaluateEffect(e, 0.01f, 3, 1, start);
    EXPECT_FALSE(start.empty());
    std::vector<eng::Particle> gone;
    eng::EvaluateEffect(e, eng::EffectLength(e) + 0.01f, 3, 1, gone);
    EXPECT_TRUE(gone.empty());
  }
  // Blood sprays out along +Z, then falls.
  std::vector<eng::Particle> a, b;
  eng::EvaluateEffect("blood", 0.05f, 1, 1, a);
  eng::EvaluateEffect("blood", 0.6f, 1, 1, b);
  // An empty list would give 0 / 0, which is NaN and fails both comparisons below.
  auto meanOf = [](const std::vector<eng::Particle>& ps) {
    Vec3 s{0};
    for (auto& p : ps) s += p.position;
    return s / float(ps.size());
  };
  EXPECT_GT(meanOf(a).z, 0);
  EXPECT_LT(meanOf(b).y, meanOf(a).y - 0.3f);
  for (auto& p : a) EXPECT_GT(p.color.r, p.color.g + 0.3f) << "blood is red";
  // The flash glows; blood covers.
  std::vector<eng::Particle> f;
  eng::EvaluateEffect("muzzle_flash", 0.01f, 0, 1, f);
  EXPECT_TRUE(std::all_of(f.begin(), f.end(), [](auto& p) { return p.additive; }));
  EXPECT_TRUE(std::none_of(a.begin(), a.end(), [](auto& p) { return p.additive; }));
}

TEST(ParticleEffects, ReactivatingRestartsTheEffect) {
  Engine engine;
  auto* flash = engine.CreateObject("muzzleFlash");
  auto* fx = flash->AddComponent<eng::ParticleEffect>();
  fx->effect = "muzzle_flash";
  EXPECT_TRUE(fx->playing());
  // Twelve frames make 0.2 seconds, longer than the flash lasts.
  for (int i = 0; i < 12; ++i) engine.Frame(1.0 / 60);
  EXPECT_FALSE(fx->playing()) << "a flash lasts a fraction of a second";
  flash->SetActive(false);
  flash->SetActive(true);
  EXPECT_TRUE(fx->playing());
  // The age must be back at zero on activation itself, before another frame runs.
  EXPECT_NEAR(fx->age(), 0, 1e-6);
  // Slow motion slows the effect too.
  engine.time().timeScale = 0.1;
  engine.Frame(1.0 / 60);
  EXPECT_NEAR(fx->age(), 0.1 / 60, 1e-4);
  fx->loop = true;
  fx->duration = 0.5f;
  // Time still runs at a tenth of its speed, so 400 frames add about 0.67 seconds to the age. That
  // passes the 0.5 second duration once, and without the loop the effect would have ended.
  for (int i = 0; i < 400; ++i) engine.Frame(1.0 / 60);
  EXPECT_TRUE(fx->playing());
  EXPECT_LT(fx->age(), 0.5f);
}

TEST(Materials, GeneratedTexturesAreStableAndPatterned) {
  for (const std::string p : {"noise", "stripes", "spots", "camo", "checker", "wood", "bark", "leaves",
                              "grass", "sand", "snow", "rock", "water", "metal", "scales", "fur"}) {
    SCOPED_TRACE(p);
    eng::Texture t{p, {1, 1, 1, 1}, {0, 0, 0, 1}, 2, 5};
    auto img = eng::GenerateTexture(t, 64);
    ASSERT_EQ(img.rgba.size(), 64u * 64u * 4u);
    auto [lo, hi] = std::minmax_element(img.rgba.begin(), img.rgba.end());
    EXPECT_GT(int(*hi) - int(*lo), 60) << "a pattern, not a flat colour";
    EXPECT_EQ(eng::GenerateTexture(t, 64).rgba, img.rgba);
    t.seed = 6;
    // The checker pattern is left out because this test does not require a new seed to change it.
    if (p != "checker") {
      EXPECT_NE(eng::GenerateTexture(t, 64).rgba, img.rgba);
    }
  }
  eng::Texture none;
  none.colorA = {0.5f, 0.25f, 1, 1};
  auto flat = eng::GenerateTexture(none, 8);
  // Channels are rounded, not cut off: 0.5 * 255 is 127.5 and gives 128, and 0.25 * 255 is 63.75
  // and gives 64.
  EXPECT_EQ(flat.rgba[0], 128);
  EXPECT_EQ(flat.rgba[1], 64);
  EXPECT_EQ(flat.rgba[2], 255);
}

TEST(Turntable, CyclesEveryClip) {
  std::vector<std::string> seen;
  // Each clip is sampled half a second into its 3-second slot, away from the boundaries where
  // rounding could pick the neighbour.
  for (double t = 0; t < 15; t += 3) {
    std::string clip;
    float time = 0;
    eng::Turntable::ClipAt(t + 0.5, 3, 1, clip, time);
    seen.push_back(clip);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"walk", "run", "idle", "bite", "die"}));
  Engine engine;
  auto* table = engine.CreateObject("Table");
  // The turntable is added before its model exists, so it has to cope with having no model yet.
  table->AddComponent<eng::Turntable>()->degreesPerSecond = 90;
  auto* model = engine.CreateObject("Model", table)->AddComponent<eng::ModelRenderer>();
  model->model = "Wolf";
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(model->clip, "walk");
  // Sixty frames make one second, a quarter turn. The tolerance of 2 degrees allows for one frame
  // more or less, at 1.5 degrees each.
  EXPECT_NEAR(table->transform().eulerAngles().y, 90, 2);
}

}  // namespace
