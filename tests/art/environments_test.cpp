// The look of each gameplay scene: the ground, the sky and the light of its environment.
#include <gtest/gtest.h>

#include "art/art_fixture.h"
#include "platform/core/engine.h"
#include "platform/visual/environment.h"
#include "platform/visual/light.h"
#include "platform/visual/material.h"
#include "platform/visual/render_settings.h"
#include "platform/visual/terrain_visual.h"

namespace {

using eng::Engine;
using eng::Vec3;

TEST(Environments, EachColoursTheGroundItsOwnWay) {
  Engine engine;
  auto* terrain = engine.CreateObject("Terrain")->AddComponent<eng::TerrainVisual>();
  terrain->Generate(17, 17, 2, 6, 1);
  // The same generated terrain serves all four environments, so a difference between the means
  // comes from the colouring and not from the heights. Vertex colours are bytes, and dividing by
  // 255 brings them to 0 to 1.
  auto mean = [&](const char* env) {
    terrain->environment = env;
    auto m = eng::BuildTerrainMesh(*terrain, 0, 0, 16, 16);
    Vec3 sum{0};
    for (auto& v : m.vertices) sum += Vec3(v.color[0], v.color[1], v.color[2]) / 255.f;
    return sum / float(m.vertices.size());
  };
  Vec3 day = mean("jungle day"), snow = mean("jungle snow"), desert = mean("jungle desert"),
       night = mean("jungle night");
  EXPECT_GT(day.g, day.r);
  // The sum can reach 3, so 2.4 asks for an average of 0.8 per channel, close to white.
  EXPECT_GT(snow.r + snow.g + snow.b, 2.4f);
  EXPECT_GT(desert.r, desert.b + 0.15f);
  EXPECT_LT(night.r + night.g + night.b, day.r + day.g + day.b);
}

TEST(Environments, EachSceneHasItsOwnLook) {
  const auto& names = eng::EnvironmentNames();
  EXPECT_EQ(names, (std::vector<std::string>{"jungle day", "jungle night", "jungle snow", "jungle desert",
                                             "Safari Escape"}));
  // An unknown name gives the jungle day look, the first in the list, instead of failing.
  EXPECT_EQ(eng::GetEnvironment("no such place").name, "jungle day");
  EXPECT_EQ(eng::GetEnvironment("jungle snow").skyPattern, "overcast");
  EXPECT_EQ(eng::GetEnvironment("jungle night").skyPattern, "stars");
  Engine engine;
  auto* o = engine.CreateObject("World");
  auto* rs = o->AddComponent<eng::RenderSettings>();
  auto* sun = engine.CreateObject("Sun")->AddComponent<eng::Light>();
  eng::ApplyEnvironment("jungle night", *rs, sun);
  EXPECT_LT(sun->intensity, 1);
  // The checks below read through the skybox, so the test has to stop here if there is none.
  ASSERT_TRUE(rs->skybox);
  EXPECT_EQ(rs->skybox->texture.pattern, "stars");
  EXPECT_LT(rs->skybox->color.b, 0.2f) << "a dark night sky";
  Vec3 down = sun->transform().forward();
  // For a direction of length 1, a y below -0.3 means pointing more than about 17 degrees under
  // the horizon.
  EXPECT_LT(down.y, -0.3f) << "the moon shines down";
}

}  // namespace
