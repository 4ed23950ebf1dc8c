/*
 * Checks the launch: how the splash screen sorts the device by memory, reads a remote switch,
 * waits and then opens the matching menu, and how a notice reports trouble with saving. Most tests
 * build a small splash scene through Launch, with memory and threshold of their own choice. The
 * later ones register the real scenes and load scene 0, because they need the services and notices
 * that outlive a scene change. Memory size, connection and stores must be set before the scene
 * loads.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "flow/flow_fixture.h"
#include "platform/device/device.h"
#include "platform/storage/save_status.h"
#include "scenes/save_notice.h"
#include "scenes/splash_scene.h"
#include "state/splash_manager.h"

namespace {

// Stubs both menus, so that leaving the splash has a target without building a real menu.
class SplashTest : public FlowTest {
 protected:
  SplashTest() {
    Stub(scenes::kMenu);
    Stub(scenes::kMenu1GB);
  }
  // A launch on a device with that much memory: the splash scene is built at once.
  SplashManager* Launch(int memoryMB, int threshold = 1024) {
    // Memory is set before the scene opens, because the manager sorts the device as it starts.
    eng::Device::State().systemMemoryMB = memoryMB;
    E().scenes().Add(
        "Splash",
        [threshold](eng::Engine& e) {
          // The threshold is assigned after AddComponent, so the manager must not read it while it
          // is being added. Each Launch registers the scene again, and the latest threshold is the
          // one that counts.
          auto* s = e.CreateObject("SplashManager")->AddComponent<SplashManager>();
          s->deviceMemNeeded = threshold;
        },
        10);
    Open("Splash");
    return E().FindObjectOfType<SplashManager>();
  }
};

// Memory and threshold of a launch, with the low-end flag and vSync count they must give.
struct MemoryCase {
  int memoryMB;
  int threshold;
  int lowEnd;
  int vSync;
};

// A device is low-end when its memory is below the threshold, so 1023 is and 1024 is not. The
// vSync count depends on memory alone: 1 from 1500 MB, 2 from 800 MB and 3 below that. Zero or a
// negative size is treated as 1024.
TEST_F(SplashTest, MemorySortsTheDeviceAndSetsTheDisplay) {
  const MemoryCase cases[] = {
      {1024, 1024, 0, 2},  // 1024 is not below 1024
      {1023, 1024, 1, 2}, {1500, 1024, 0, 1}, {1499, 1024, 0, 2}, {800, 1024, 1, 2},
      {799, 1024, 1, 3},  {8192, 1024, 0, 1}, {0, 1024, 0, 2},  // the query failed: counted as 1024
      {0, 1025, 1, 2},  // ... which is low-end only under a higher threshold
      {-1, 1024, 0, 2},
  };
  for (const auto& c : cases) {
    // A low-end launch drops the level to 0, so it is put back to 2 before each case; other
    // devices must leave it there.
    eng::Device::SetQualityLevel(2);
    store::Set(keys::LowEndDevice, 1 - c.lowEnd);  // every launch writes it afresh
    Launch(c.memoryMB, c.threshold);
    SCOPED_TRACE(testing::Message() << c.memoryMB << " MB, threshold " << c.threshold);
    EXPECT_EQ(Pref(keys::LowEndDevice), c.lowEnd);
    EXPECT_EQ(eng::Device::QualityLevel(), c.lowEnd ? 0 : 2);
    EXPECT_EQ(eng::Device::VSyncCount(), c.vSync);
  }
}

TEST_F(SplashTest, OpensTheMenuVariantAfterItsWait) {
  for (int memory : {2048, 512}) {
    auto* splash = Launch(memory);
    ASSERT_NE(splash, nullptr);
    auto* curtain = E().CreateObject("adBreakCanvas");
    curtain->SetActive(false);
    splash->adBreakCanvas = curtain;
    const double start = E().time().unscaledTime;
    // The curtain is checked on both sides of the 9.5 s mark, at 9.4 s and at 9.55 s.
    RunFor(9.4);
    EXPECT_EQ(Scene(), "Splash");
    EXPECT_FALSE(curtain->activeSelf());
    RunFor(0.15);
    EXPECT_TRUE(curtain->activeSelf()) << "the advert curtain covers the menu's load";
    // The asynchronous load takes a few frames.
    while (Scene() == "Splash" && E().time().unscaledTime - start < 12) Frames(1);
    EXPECT_EQ(Scene(), memory < 1024 ? scenes::kMenu1GB : scenes::kMenu);
    EXPECT_GT(E().time().unscaledTime - start, 9.5);
    EXPECT_LT(E().time().unscaledTime - start, 9.65);
  }
}

TEST_F(SplashTest, ReadsTheRemoteSwitchOnlyWhenConnected) {
  Analytics().SetRemoteBool("ad_restart", true);

  SetOnline(false);
  Launch(2048);
  RunFor(5);
  EXPECT_FALSE(store::Has("AdOnRestart")) << "offline: nothing written";
  // The remote value is true, so a stored 0 that survives shows that nothing was read while
  // offline.
  store::Set(keys::AdOnRestart, 0);
  RunFor(5);
  EXPECT_EQ(Pref(keys::AdOnRestart), 0) << "offline: the stored value stays";

  SetOnline(true);
  Launch(2048);
  // The read is due 4.5 s in: at 4.4 s the old 0 is still stored, and at 4.6 s the remote true has
  // replaced it.
  RunFor(4.4);
  EXPECT_EQ(Pref(keys::AdOnRestart), 0);
  RunFor(0.2);  // time - 0.5 seconds in
  EXPECT_EQ(Pref(keys::AdOnRestart), 1);

  Analytics().SetRemoteBool("ad_restart", false);
  // Mobile data counts as connected too, so the remote false overwrites the 1 stored by the launch
  // before.
  eng::Device::SetReachability(eng::NetworkReachability::ViaCarrierDataNetwork);
  Launch(2048);
  RunFor(5);
  EXPECT_EQ(Pref(keys::AdOnRestart), 0);
}

TEST_F(SplashTest, ShowMoreAdsAsksForAnInterstitialOnlyOnline) {
  auto* splash = Launch(2048);
  SetOnline(false);
  splash->ShowMoreAds();
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 0);
  SetOnline(true);
  // Calls the method by its name this time, so the name has to stay registered with the component.
  splash->CallMethod("ShowMoreAds");
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 1);
  EXPECT_TRUE(splash->HasMethod("TutorialOver"));
}

TEST_F(SplashTest, TheRealSplashSceneCreatesTheAdServiceAndLeavesForTheMenu) {
  game::RegisterFlowScenes(E().scenes());
  eng::Device::State().systemMemoryMB = 4096;
  // Scene 0 is the splash, the scene the game starts with.
  E().LoadScene(0);
  Frames(1);
  EXPECT_EQ(Scene(), game::kSplashSceneName);
  ASSERT_NE(E().FindObjectOfType<SplashManager>(), nullptr);
  EXPECT_NE(AdsManager::Instance.get(), nullptr);
  RunFor(10);
  EXPECT_EQ(Scene(), scenes::kMenu);
  EXPECT_NE(AdsManager::Instance.get(), nullptr) << "the ad service outlives the splash";
}

// A store that cannot use its file: the game runs on memory and says so on every screen.
TEST_F(SplashTest, AStoreOnMemoryOnlyIsShownOnEveryScreen) {
  game::RegisterFlowScenes(E().scenes());
  for (bool usable : {true, false}) {
    SCOPED_TRACE(usable ? "usable store" : "store on memory only");
    // plainfile is an ordinary file, so a path that uses it as a folder cannot be opened and the
    // store has to fall back to memory.
    std::ofstream(folder / "plainfile") << "x";
    auto file = usable ? folder / "prefs.sqlite" : folder / "plainfile" / "prefs.sqlite";
    // The store is replaced before the scene loads, because the notice is decided from its state
    // then.
    E().SetService(std::make_unique<eng::PrefsSystem>(file));
    E().LoadScene(0);
    Frames(1);
    auto notices = E().FindAllNamed(game::kSaveNoticeName);
    ASSERT_EQ(notices.size(), usable ? 0u : 1u);
    if (usable) continue;
    auto* text = E().FindAllNamed("NoticeText").at(0)->GetComponent<eng::Text>();
    EXPECT_EQ(text->text, game::kSaveNoticeText);
    EXPECT_TRUE(notices[0]->activeInHierarchy());
    RunFor(10);
    EXPECT_EQ(Scene(), scenes::kMenu);
    ASSERT_EQ(E().FindAllNamed(game::kSaveNoticeName).size(), 1u) << "kept across scenes, once";
    E().LoadScene(0);  // the splash again does not add a second one
    Frames(1);
    EXPECT_EQ(E().FindAllNamed(game::kSaveNoticeName).size(), 1u);
  }
}

// The notice follows the savers: an inventory played from memory shows it, a refused purchase's
// reason takes its place for a few seconds, commits that fail show it until one lands again.
TEST_F(SplashTest, TheSaveNoticeFollowsTheSavers) {
  game::RegisterFlowScenes(E().scenes());
  E().LoadScene(0);
  Frames(1);
  // The text the player can see now, or an empty string when there is no notice or it is hidden.
  auto shown = [&]() -> std::string {
    auto notices = E().FindAllNamed(game::kSaveNoticeName);
    if (notices.empty() || !notices[0]->activeInHierarchy()) return "";
    return notices[0]->GetComponentInChildren<eng::Text>()->text;
  };
  EXPECT_EQ(shown(), "");
  auto& status = E().Service<eng::SaveStatus>();
  const std::string unread = "Guns cannot be saved: inventory_0.pso cannot be read";
  status.SetProblem("inventory:inventory", unread);
  Frames(1);
  EXPECT_EQ(shown(), unread);
  // A flash covers the standing problem without clearing it, so the unread inventory must come
  // back once the flash time is over.
  status.Flash("Not bought: the last purchase is not saved yet");
  Frames(1);
  EXPECT_EQ(shown(), "Not bought: the last purchase is not saved yet");
  RunFor(game::kSaveFlashSeconds + 0.5);
  EXPECT_EQ(shown(), unread);
  // An empty text under the same key withdraws the problem, and with nothing left to report the
  // notice hides.
  status.SetProblem("inventory:inventory", "");
  Frames(1);
  EXPECT_EQ(shown(), "");

  // Another program holds the store's write lock: the frame's commit fails, then lands.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so the
  // game's commit on the next frame must fail.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store::Set(keys::Coins, 520);
  Frames(1);
  EXPECT_EQ(shown(), game::kSaveFailingText);
  // Ending the transaction frees the lock. The next frame's commit then succeeds and takes the
  // message down.
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Frames(1);
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(E().FindAllNamed(game::kSaveNoticeName).size(), 1u) << "one notice, made once";
}

}  // namespace
