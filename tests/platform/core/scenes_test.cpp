/*
 * Covers swapping scenes, building objects from templates, and finding objects by name, type and
 * tag. Scenes are registered as builder functions, and a load request takes effect only inside a
 * later engine.Frame, so the tests alternate between requests and frames. Marker counts start
 * hooks to show when new objects come to life. The fixture registers "first" and then "second",
 * which gives them the indices 0 and 1.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {

using eng::Engine;

class Marker : public eng::Component {
  ENG_COMPONENT(Marker)
 public:
  int starts = 0;
  void OnStart() override { ++starts; }
};

struct SceneTest : ::testing::Test {
  Engine engine;
  void SetUp() override {
    engine.scenes().Add("first", [](Engine& e) { e.CreateObject("FirstRoot")->AddComponent<Marker>(); });
    engine.scenes().Add("second", [](Engine& e) { e.CreateObject("SecondRoot")->AddComponent<Marker>(); });
  }
};

TEST_F(SceneTest, LoadReplacesEverythingButSurvivors) {
  engine.LoadScene(0);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.activeSceneName(), "first");
  auto* first = engine.Find("FirstRoot");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetComponent<Marker>()->starts, 1);  // started on its first frame

  auto* keeper = engine.CreateObject("Keeper");
  engine.DontDestroyOnLoad(keeper);
  engine.LoadScene("second");
  EXPECT_NE(engine.Find("FirstRoot"), nullptr);  // nothing changes until the frame
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.activeSceneName(), "second");
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_EQ(engine.Find("FirstRoot"), nullptr);
  EXPECT_NE(engine.Find("SecondRoot"), nullptr);
  EXPECT_EQ(engine.Find("Keeper"), keeper);
  auto roots = engine.Roots();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], keeper);  // survivors listed first
}

TEST_F(SceneTest, UnknownSceneIsAnError) {
  // The request itself throws, before any frame runs: an unknown name and an index beyond the two
  // scenes give different exception types.
  EXPECT_THROW(engine.LoadScene("nowhere"), std::invalid_argument);
  EXPECT_THROW(engine.LoadScene(7), eng::IndexOutOfRange);
}

TEST_F(SceneTest, AsyncLoadReportsProgressThenActivates) {
  engine.LoadScene("first");
  engine.Frame(1.0 / 60);
  auto op = engine.LoadSceneAsync("second");
  // Holds the load back: progress stops at 0.9 and the old scene stays active until this is set to
  // true.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 5; ++i) {
    engine.Frame(1.0 / 60);
    seen.push_back(op->progress);
  }
  EXPECT_LT(seen.front(), 0.9f);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(engine.activeSceneName(), "first");
  op->allowSceneActivation = true;
  // Activation needs frames as well; after two of them the new scene must be in place.
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.activeSceneName(), "second");
}

TEST_F(SceneTest, DirectLoadDuringAnAsyncActivationDoesNotStallAsyncLoads) {
  engine.LoadScene("first");
  engine.Frame(1.0 / 60);
  auto op = engine.LoadSceneAsync("second");
  // Run until the async load has asked for its scene, then a direct load takes its place.
  for (int i = 0; i < 10 && !engine.sceneLoadPending(); ++i) engine.Frame(1.0 / 60);
  // Guards the loop's limit of 10 frames: without a pending load, the direct load below would not
  // collide with the async one.
  ASSERT_TRUE(engine.sceneLoadPending());
  engine.LoadScene("first");
  for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 60);
  EXPECT_TRUE(op->isDone);
  // The async load still gets its scene in the end, even though the direct load was requested
  // after it.
  EXPECT_EQ(engine.activeSceneName(), "second");
  // A second async load shows that the collision left nothing behind that would block later ones.
  auto again = engine.LoadSceneAsync("first");
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);
  EXPECT_TRUE(again->isDone);
  EXPECT_EQ(engine.activeSceneName(), "first");
}

// Leaves something behind when it goes, as a creature's death effect does.
class Spawner : public eng::Component {
  ENG_COMPONENT(Spawner)
 public:
  // Runs while the old scene is being torn down, so the new object appears in the middle of the
  // swap.
  void OnDestroy() override { engine().CreateObject("Leftover"); }
};

TEST_F(SceneTest, ObjectsSpawnedWhileTheOldSceneGoesDoNotLeakIntoTheNext) {
  engine.LoadScene("first");
  engine.Frame(1.0 / 60);
  engine.CreateObject("Spawner")->AddComponent<Spawner>();
  engine.LoadScene("second");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.FindAllNamed("Leftover").size(), 0u);
  EXPECT_NE(engine.Find("SecondRoot"), nullptr);
}

TEST_F(SceneTest, TemplatesStartNextFrame) {
  eng::Template t = [](Engine& e) {
    auto* root = e.CreateObject("Dino");
    e.CreateObject("Head", root);
    root->AddComponent<Marker>();
    return root;
  };
  auto* obj = engine.Instantiate(t, {1, 2, 3}, eng::Quat(1, 0, 0, 0));
  auto* m = obj->GetComponent<Marker>();
  EXPECT_TRUE(m->isActiveAndEnabled());
  // The object is active as soon as Instantiate returns, but start waits for the next frame, which
  // leaves the caller time to set fields first.
  EXPECT_EQ(m->starts, 0);
  EXPECT_FLOAT_EQ(obj->transform().position().y, 2);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(m->starts, 1);
  EXPECT_NE(obj->transform().Find("Head"), nullptr);
}

TEST_F(SceneTest, FindByTypeNameAndTag) {
  auto* a = engine.CreateObject("a");
  a->tag = "Carnivorous";
  a->AddComponent<Marker>();
  EXPECT_EQ(engine.FindWithTag("Carnivorous"), a);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(), a->GetComponent<Marker>());
  EXPECT_EQ(engine.FindComponentByTypeName("Marker"), a->GetComponent<Marker>());
  // Deactivating hides the object from lookups by tag and by type; passing true below includes
  // inactive ones again.
  a->SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Carnivorous"), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(engine.FindObjectOfType<Marker>(true), nullptr);
}

}  // namespace
