// The store as the engine runs it: committed at frame end, scene change and shutdown.
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "prefs_test_util.h"

namespace {

using eng::Engine;
using eng::Prefs;
using eng::PrefsSystem;
using eng::PrefStore;

// ScratchDir::SetUp has to come first because it creates dir. The data folder is set here, before
// a test body constructs its Engine, so the engine's store opens inside the scratch folder.
struct PrefsEngineTest : prefs_test::ScratchDir {
  void SetUp() override {
    ScratchDir::SetUp();
    eng::SetDataFolder(dir);
  }
  // What another process would read from the file right now.
  std::optional<int> OnDisk(const std::string& key) {
    // A second store on the same file sees what has been committed, not what the engine's store
    // still holds in memory. An absent key gives nullopt, so a stored 0 cannot be mistaken for a
    // value that was never written.
    PrefStore other;
    EXPECT_TRUE(other.Open(file));
    if (!other.HasKey(key)) return std::nullopt;
    return other.GetInt(key);
  }
};

class CoinWriter : public eng::Component {
  ENG_COMPONENT(CoinWriter)
 public:
  int perFrame = 0;
  void OnUpdate() override {
    // Each round reads back the write before it, so the sum comes out right only if uncommitted
    // values are visible at once.
    for (int i = 0; i < perFrame; ++i) Prefs::SetInt("Coins", Prefs::GetInt("Coins") + 1);
  }
  void OnDestroy() override { Prefs::SetInt("DestroyedWith", Prefs::GetInt("Coins")); }
};

TEST_F(PrefsEngineTest, WritesReachDiskAtTheEndOfTheFrame) {
  Engine engine;
  Prefs::SetInt("Coins", 500);
  EXPECT_EQ(Prefs::GetInt("Coins"), 500);  // visible at once
  EXPECT_EQ(OnDisk("Coins"), std::nullopt);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(OnDisk("Coins"), 500);
  EXPECT_EQ(engine.Service<PrefsSystem>().store().file(), file);
}

TEST_F(PrefsEngineTest, OneCommitPerFrameThatChangedSomething) {
  Engine engine;
  engine.CreateObject("Writer")->AddComponent<CoinWriter>()->perFrame = 10;
  PrefStore& store = engine.Service<PrefsSystem>().store();
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  // Ten writes in each of two frames give 20 coins but two commits, so the count follows frames
  // and not calls.
  EXPECT_EQ(store.commitCount(), 2u);
  EXPECT_EQ(OnDisk("Coins"), 20);
  engine.FindObjectOfType<CoinWriter>()->perFrame = 0;
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(store.commitCount(), 2u);  // idle frames write nothing
}

TEST_F(PrefsEngineTest, SceneChangeCommitsBeforeTheNextSceneIsBuilt) {
  Engine engine;
  std::optional<int> seenByNextScene;
  engine.scenes().Add("Menu", [](Engine& e) { e.CreateObject("Writer")->AddComponent<CoinWriter>(); });
  // The builder reads the file through OnDisk while the new scene is being made. It sees 3 only if
  // the commit came before this call; a later one would leave nullopt.
  engine.scenes().Add("Jungle 1", [&](Engine&) { seenByNextScene = OnDisk("Level"); });
  engine.LoadScene("Menu");
  engine.Frame(1.0 / 60);
  // Written between frames, as a click handler would, right before the scene change.
  Prefs::SetInt("Level", 3);
  engine.LoadScene("Jungle 1");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(seenByNextScene, 3);
}

TEST_F(PrefsEngineTest, ShutdownCommitsAndLateWritesStillLand) {
  {
    Engine engine;
    engine.CreateObject("Writer")->AddComponent<CoinWriter>();
    engine.Frame(1.0 / 60);
    Prefs::SetInt("Coins", 7);
    engine.Shutdown();
    EXPECT_EQ(OnDisk("Coins"), 7);
    // Shutdown has committed the 7, but the writer still exists and its OnDestroy has not run.
    // That happens when the engine leaves the scope, and it must still be able to read Coins and
    // write the copy.
    EXPECT_EQ(OnDisk("DestroyedWith"), std::nullopt);
  }  // objects go after shutdown; what their OnDestroy writes is committed as the store closes
  EXPECT_EQ(OnDisk("DestroyedWith"), 7);
}

TEST_F(PrefsEngineTest, FacadeOffersTheStoreOperations) {
  Engine engine;
  Prefs::SetInt("I", 4);
  Prefs::SetFloat("Volume", 0.5f);
  Prefs::SetString("Load_Scene", "Safari Escape");
  EXPECT_EQ(Prefs::GetInt("I"), 4);
  EXPECT_EQ(Prefs::GetInt("Missing", 1), 1);
  EXPECT_EQ(Prefs::GetFloat("Volume", 1.0f), 0.5f);
  EXPECT_EQ(Prefs::GetFloat("Missing"), 0.0f);
  EXPECT_EQ(Prefs::GetString("Load_Scene"), "Safari Escape");
  EXPECT_EQ(Prefs::GetString("Missing"), "");
  // An int read as a string yields the caller's fallback and is not converted to "4".
  EXPECT_EQ(Prefs::GetString("I", "not a string"), "not a string");
  EXPECT_TRUE(Prefs::HasKey("Volume"));
  EXPECT_FALSE(Prefs::HasKey("volume"));
  EXPECT_EQ(Prefs::TypeOf("Volume"), eng::PrefType::Float);
  Prefs::Save();
  EXPECT_EQ(OnDisk("I"), 4);
}

TEST_F(PrefsEngineTest, ValuesOutliveTheEngine) {
  {
    Engine engine;
    // There is no Save or Frame call here, so the value reaches the file through the engine's
    // destruction alone.
    Prefs::SetInt("LevelCompletedCampaign", 6);
  }
  Engine next;
  EXPECT_EQ(Prefs::GetInt("LevelCompletedCampaign", 1), 6);
}

TEST_F(PrefsEngineTest, NoEngineIsAMissingReference) {
  // No Engine is constructed in this test, so the facade has no store to reach and throws instead
  // of returning the fallback.
  EXPECT_THROW(Prefs::GetInt("Coins"), eng::MissingReference);
}

}  // namespace
