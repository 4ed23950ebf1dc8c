// The Safari Escape chaser plays fair in every level: it is of a kind the level does not hunt,
// no bullet stops at it, and it never stands between the seat and a creature being hunted,
// while a person's bot plays the level through.
#include <gtest/gtest.h>

#include "autoplay/autoplay.h"
#include "autoplay/human_sight.h"
#include "creatures/dino_cut_scene_follow.h"
#include "platform/animation/animation.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/models.h"
#include "scenes/jeep_template.h"
#include "scenes/level_content.h"
#include "scenes/registry.h"
#include "state/game_fixture.h"

namespace {

class ChaserFairness : public GameTest, public ::testing::WithParamInterface<int> {};

eng::GameObject* Chaser(eng::Engine& e) {
  for (auto* f : e.FindObjectsOfType<DinoCutSceneFollow>()) return f->gameObject();
  return nullptr;
}

bool Dead(eng::GameObject* o) {
  auto* anim = o->GetComponentInChildren<eng::Animation>();
  return anim && anim->pose().clip == "die";
}

// The whole sphere round the chaser's model, not the solid core the bot's eye allows for.
autoplay::Occluder Bulk(eng::GameObject* chaser) {
  auto* r = chaser->GetComponentInChildren<eng::ModelRenderer>();
  const eng::Model& m = eng::GetModel(r->model);
  const eng::Mat4 world = r->transform().LocalToWorld();
  const float scale = glm::length(eng::Vec3(world[0]));
  return {eng::Vec3(world * eng::Vec4(m.mesh.bounds.center(), 1)), m.mesh.bounds.radius() * scale, nullptr};
}

TEST_P(ChaserFairness, NeverAKindOfTheHuntNeverInTheLineOfFire) {
  const int level = GetParam();
  const content::LevelDef* def = content::Levels().Find(Mode::SafariEscape, level);
  ASSERT_TRUE(def);
  game::RegisterScenes(E().scenes());
  eng::Random::Seed(20261223);  // as the game starts, whichever tests ran before in this process
  int frames = 0, blocked = 0;
  bool checkedKind = false;
  auto frame = [&] {
    E().Frame(1.0 / 60);
    eng::GameObject* chaser = Chaser(E());
    eng::Camera* cam = eng::Camera::main();
    if (!chaser || !cam || !chaser->activeInHierarchy()) return;
    if (!checkedKind) {
      checkedKind = true;
      const std::string kind = chaser->name.substr(0, chaser->name.find("_chaser"));
      EXPECT_FALSE(def->objective.count(kind)) << "level " << level << " hunts the chaser's kind " << kind;
      for (const content::CreatureDef& c : def->creatures) EXPECT_NE(c.kind, kind) << "level " << level;
      EXPECT_TRUE(chaser->GetComponentsInChildren<eng::Collider>(true).empty())
          << "a bullet would stop at it";
    }
    const autoplay::Occluder bulk = Bulk(chaser);
    const eng::Vec3 eye = cam->transform().position();
    ++frames;
    bool hidden = false;
    for (const char* tag : {"Carnivorous", "Herbivorous"})
      for (eng::GameObject* o : E().FindGameObjectsWithTag(tag))
        if (o->activeInHierarchy() && !Dead(o) &&
            autoplay::Blocks(bulk, eye, o->transform().position() + eng::Vec3(0, 1, 0)))
          hidden = true;
    blocked += hidden;
  };
  autoplay::Outcome out =
      autoplay::PlayLevel(E(), {Mode::SafariEscape, level}, -1, frame, 240, nullptr, {true, 5});
  EXPECT_TRUE(checkedKind) << "no chaser ran in level " << level;
  // A creature crossing behind it for a moment is no wall; standing in the way is (the chaser
  // that stood 10 m behind the jeep hid one in 5 to 74 % of the frames).
  EXPECT_LE(blocked, frames / 25) << "level " << level << ": the chaser hid a creature in " << blocked
                                  << " of " << frames << " frames (" << out.result << ")";
}

INSTANTIATE_TEST_SUITE_P(SafariEscape, ChaserFairness, ::testing::Range(1, 16));

TEST(ChaserKind, NotTheHuntedKindNorAnyInTheField) {
  content::LevelDef d;
  using T = InstantiateDinos::DinoType;
  EXPECT_EQ(jeep_template::ChaserKindFor(nullptr), T::Tyrannosaurus_Rex);
  EXPECT_EQ(jeep_template::ChaserKindFor(&d), T::Tyrannosaurus_Rex);
  d.objective["Tyrannosaurus_Rex"] = 3;
  EXPECT_EQ(jeep_template::ChaserKindFor(&d), T::Spinosaurus);
  content::CreatureDef extra;
  extra.kind = "Spinosaurus";
  d.creatures.push_back(extra);
  EXPECT_EQ(jeep_template::ChaserKindFor(&d), T::Dilophosaurus);
}

}  // namespace
