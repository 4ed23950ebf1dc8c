// The showcase and the gameplay preview, built headless and run for real frames.
#include "art/showcase.h"

#include <gtest/gtest.h>

#include "art/art_fixture.h"
#include "art/gameplay_preview.h"
#include "platform/core/engine.h"
#include "platform/ui/graphic.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/terrain_visual.h"

namespace {

using eng::Vec3;

TEST(Showcase, PagesThroughEveryCreatureAndGun) {
  eng::Engine engine;
  art::BuildShowcaseScene(engine);
  // The director sits on the camera object itself, which is why its own position serves as the eye
  // further down.
  auto* director = engine.Find("Main Camera")->GetComponent<art::ShowcaseDirector>();
  ASSERT_NE(director, nullptr);
  // Two overview pages, 18 creatures and 14 guns make 34 pages, numbered 0 to 33.
  EXPECT_EQ(art::ShowcaseDirector::PageCount(), 2 + 18 + art::kGunCount);
  for (const auto& kind : art::CreatureKinds()) {
    eng::GameObject* table = engine.Find(kind);
    ASSERT_NE(table, nullptr) << kind;
    // The named object is the stand, and the model hangs on its first child.
    EXPECT_EQ(table->transform().children().front()->GetComponent<eng::ModelRenderer>()->model, kind);
  }
  auto* title = engine.Find("ShowcaseTitle")->GetComponent<eng::Text>();
  // The title is read only after a frame has run, as the director updates it while running.
  engine.Frame(1.0 / 60);
  EXPECT_EQ(title->text, "恐龙与动物 Creatures (18)");
  // Every page puts the camera somewhere else and names what it shows.
  std::vector<Vec3> eyes;
  // Pages 0 and 1 are the overviews, 2 to 19 the creatures and 20 to 33 the guns, so these numbers
  // include both ends of each group.
  for (int page : {1, 2, 9, 19, 20, 33}) {
    director->page = page;
    engine.Frame(1.0 / 60);
    EXPECT_EQ(title->text, art::ShowcaseDirector::PageTitle(page));
    Vec3 eye = director->transform().position();
    for (const Vec3& other : eyes) EXPECT_GT(glm::length(eye - other), 1.f) << "page " << page;
    eyes.push_back(eye);
  }
  EXPECT_EQ(art::ShowcaseDirector::PageTitle(2), "Brachiosaurus");
  EXPECT_EQ(art::ShowcaseDirector::PageTitle(33), "gun:13  Pulse Rifle");
  // Paging on past the end wraps round; automatic paging moves on by itself.
  director->page = art::ShowcaseDirector::PageCount();
  engine.Frame(1.0 / 60);
  // Page 34 is one past the last and comes back as 0, written into the field itself.
  EXPECT_EQ(director->page, 0);
  director->autoAdvance = 0.5f;
  // Forty frames are about 0.67 seconds: past the first change at 0.5 and short of a second one at
  // 1.0, so exactly one page is turned.
  for (int i = 0; i < 40; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(director->page, 1);
}

TEST(GameplayPreview, WalkersKeepToTheGround) {
  eng::Engine engine;
  art::BuildGameplayPreviewScene(engine, "jungle snow", 12);
  auto walkers = engine.FindObjectsOfType<art::PreviewWalker>();
  ASSERT_EQ(walkers.size(), 11u) << "one of twelve lies dead";
  auto* terrain = engine.FindObjectOfType<eng::TerrainVisual>();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->environment, "jungle snow");
  std::vector<Vec3> start;
  for (auto* w : walkers) start.push_back(w->transform().position());
  // Ninety frames are 1.5 seconds, time enough for each walker to cover the half metre asked for
  // below.
  for (int i = 0; i < 90; ++i) engine.Frame(1.0 / 60);
  Vec3 o = terrain->transform().position();
  for (std::size_t i = 0; i < walkers.size(); ++i) {
    Vec3 p = walkers[i]->transform().position();
    EXPECT_GT(glm::length(p - start[i]), 0.5f) << walkers[i]->gameObject()->name << " walks";
    auto* model = walkers[i]->gameObject()->GetComponent<eng::ModelRenderer>();
    // HeightAt works in the terrain's own coordinates, so the terrain's position is taken off x
    // and z before the call and its y added back to the result.
    float ground = terrain->HeightAt(p.x - o.x, p.z - o.z) + o.y;
    if (model->model == "Pteranodon")
      EXPECT_GT(p.y, ground + 10) << "flies";
    else
      EXPECT_NEAR(p.y, ground, 0.01f) << walkers[i]->gameObject()->name;
    // A clip time above 0 shows that the animation runs along with the movement, so a walker does
    // not slide in a fixed pose.
    EXPECT_GT(model->clipTime, 0.f);
  }
  EXPECT_NE(engine.Find("Jeep"), nullptr);
  EXPECT_NE(engine.Find("gun:6"), nullptr);
}

}  // namespace
