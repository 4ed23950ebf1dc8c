// Our advertising SDK: answers come later and only at a frame boundary, fill and the network
// decide loads, a full-screen ad is an overlay that takes the pointer and the game's input
// until its close button is clicked, and the settings file is checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/sdk/ads_sim.h"
#include "platform/sdk/sim_settings.h"
#include "platform/storage/files.h"
#include "platform/ui/ui.h"

namespace {

// Keeps the SDK's settings lookup away from the player's data folder.
struct TempData {
  // The process id in the name keeps test processes that run side by side from sharing, and
  // deleting, each other's folder.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("primeval-sdk-test-" + std::to_string(::getpid()));
  TempData() {
    std::filesystem::create_directories(dir);
    eng::SetDataFolder(dir);
  }
  // The error_code overload reports a failed removal through ec instead of throwing, since an
  // exception leaving a destructor would end the whole test run.
  ~TempData() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

struct AdNetwork : ::testing::Test {
  // Must stay declared before engine: members are built in order, so the data folder already
  // points at the scratch path when the engine and its ad service come up, and it is removed after
  // they are gone.
  TempData data;
  eng::Engine engine;
  eng::AdNetworkSim& sim = engine.Service<eng::AdNetworkSim>();
  // Steps whole frames of 1/60 s and rounds to the nearest count, so 0.45 s is 27 frames and 0.1 s
  // is 6. Without the added 0.5, a product a hair below a whole number would lose a frame.
  void Run(double seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine.Frame(1.0 / 60);
  }
  // Gives a test a started SDK with known timing: equal minimum and maximum make each load take
  // exactly 0.5 s, and the 18 frames run here outlast the 0.2 s start. The handle has the
  // requested format but carries the interstitial test id whatever that format is.
  eng::AdHandle Started(eng::AdFormat f) {
    sim.settings.loadLatencyMin = sim.settings.loadLatencyMax = 0.5;
    sim.settings.startLatency = 0.2;
    sim.Initialize(eng::ad_test_ids::kApp, nullptr);
    Run(0.3);
    return sim.CreateAd(f, eng::ad_test_ids::kInterstitial);
  }
};

TEST_F(AdNetwork, LoadsAnswerAfterTheirLatencyAtAFrameBoundary) {
  auto ad = Started(eng::AdFormat::Interstitial);
  int loaded = 0;
  ad->events.loaded = [&] { ++loaded; };
  ad->Load();
  EXPECT_EQ(loaded, 0) << "never inside the call";
  // 27 frames stop at 0.45 s, just short of the 0.5 s latency; the 6 after them reach 0.55 s and
  // cross it.
  Run(0.45);
  EXPECT_EQ(loaded, 0);
  Run(0.1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdNetwork, NoFillOfflineOrABadIdFailTheLoad) {
  struct Case {
    const char* name;
    double fill;
    bool online;
    const char* unit;
    const char* message;
  };
  for (const Case& c : {Case{"no fill", 0, true, eng::ad_test_ids::kRewarded, "No fill."},
                        Case{"offline", 1, false, eng::ad_test_ids::kRewarded, "Network error."},
                        Case{"bad id", 1, true, "rewarded", "Invalid ad unit id."}}) {
    SCOPED_TRACE(c.name);
    // Called for the start and the fixed latencies; the returned handle is dropped, because the ad
    // under test needs the case's own unit id.
    Started(eng::AdFormat::Rewarded);
    sim.settings.fillRate = c.fill;
    eng::Device::SetReachability(c.online ? eng::NetworkReachability::ViaLocalAreaNetwork
                                          : eng::NetworkReachability::NotReachable);
    auto ad = sim.CreateAd(eng::AdFormat::Rewarded, c.unit);
    std::string failed;
    ad->events.failedToLoad = [&](const eng::AdError& e) { failed = e.message; };
    ad->Load();
    Run(0.6);
    EXPECT_EQ(failed, c.message);
    EXPECT_FALSE(ad->IsLoaded());
    // Reachability is set through a static call and not through this fixture's engine, so it is
    // put back before the next case or test starts. The checks above are EXPECTs, which do not
    // return early and so cannot skip this.
    eng::Device::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  }
}

TEST_F(AdNetwork, TheOverlayTakesThePointerAndTheGameInputUntilClosed) {
  auto ad = Started(eng::AdFormat::Interstitial);
  // A game button under the advert.
  auto* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<eng::RectTransform>();
  canvas->AddComponent<eng::Canvas>();
  auto* game = engine.CreateObject("GameButton", canvas);
  eng::RectOf(game).Stretch();
  game->AddComponent<eng::Image>();
  int gameClicks = 0;
  game->AddComponent<eng::Button>()->onClick.AddListener([&] { ++gameClicks; });
  bool closed = false;
  ad->events.closed = [&] { closed = true; };
  ad->Load();
  Run(0.6);
  ad->Show();
  Run(0.1);
  auto& input = engine.Service<eng::InputSystem>();
  auto& ui = engine.Service<eng::EventSystem>();
  // The key is held down here and not released, so the later check that it reads as pressed proves
  // the advert hid the key state and did not clear it.
  input.SetKey(eng::Key::Space, true);
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(input.GetKey(eng::Key::Space)) << "the game reads nothing under the advert";
  ASSERT_TRUE(sim.onScreen());
  EXPECT_FALSE(sim.closeButtonShown());
  ui.PointerDown({960, 540});
  ui.PointerUp({960, 540});
  EXPECT_EQ(gameClicks, 0) << "the curtain takes the click";
  // The frames already run since Show count as well, so this wait takes the advert past the moment
  // its close button appears.
  Run(sim.settings.skippableAfter);
  ASSERT_TRUE(sim.closeButtonShown());
  auto* close = engine.FindAllNamed("AdClose").at(0);
  EXPECT_TRUE(close->activeInHierarchy());
  // The close button's centre, top-right of the 1920x1080 screen.
  ui.PointerDown({1920 - 40 - 130, 1080 - 40 - 48});
  ui.PointerUp({1920 - 40 - 130, 1080 - 40 - 48});
  // The click takes the advert off the screen at once, with no frame in between, while the closed
  // callback is checked after the next frame because callbacks wait for that boundary.
  EXPECT_FALSE(sim.onScreen());
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(input.GetKey(eng::Key::Space)) << "input comes back";
  // The overlay is switched off and not destroyed, so it can still be found by name after the
  // close.
  EXPECT_FALSE(engine.FindAllNamed("AdOverlay").at(0)->activeSelf());
  EXPECT_EQ(gameClicks, 0);
}

// With the app-pause setting the game stands still under a full-screen advert, as a phone
// pauses it: game time, real time and real-time routines wait while the video plays on.
TEST_F(AdNetwork, AFullScreenAdvertHoldsTheGameClocksWhenTheAppPausesForIt) {
  // Both passes share one engine and run with the pause on first, so the second also shows that
  // turning the setting off takes effect.
  for (bool pauseSetting : {true, false}) {
    SCOPED_TRACE(pauseSetting ? "app pause on" : "app pause off");
    sim.SetAppPauseOnBackground(pauseSetting);
    auto ad = Started(eng::AdFormat::Interstitial);
    bool closed = false;
    ad->events.closed = [&] { closed = true; };
    ad->Load();
    Run(0.6);
    ad->Show();
    Run(0.1);
    ASSERT_TRUE(sim.onScreen());
    // A copy, so the 180 frames that follow cannot move the starting point of the differences
    // below.
    const eng::TimeInfo before = engine.time();
    Run(3);
    // Holds how far the clock advanced during the 3 s, as realLost does for real time: 0 means it
    // was held, 3 that it ran freely.
    const double gameLost = engine.time().time - before.time;
    const double realLost = engine.time().unscaledTime - before.unscaledTime;
    EXPECT_NEAR(engine.time().deviceTime - before.deviceTime, 3, 1e-6) << "the device's time runs on";
    // The wide tolerance covers the frames the video had already played during the Run(0.1) before
    // the measurement.
    EXPECT_NEAR(sim.onScreen()->elapsed, 3, 0.1) << "the video plays on";
    EXPECT_EQ(engine.clocksHeld(), pauseSetting);
    EXPECT_NEAR(gameLost, pauseSetting ? 0 : 3, 1e-6);
    EXPECT_NEAR(realLost, pauseSetting ? 0 : 3, 1e-6);
    sim.Close();
    Run(0.1);
    EXPECT_TRUE(closed) << "the close reaches the game";
    EXPECT_FALSE(engine.clocksHeld());
    const double t = engine.time().time;
    Run(1);
    EXPECT_NEAR(engine.time().time - t, 1, 1e-6) << "the game runs again";
  }
}

TEST_F(AdNetwork, BannersAreBoxesWhileLoadedAndShown) {
  Started(eng::AdFormat::Banner);
  auto banner = sim.CreateAd(eng::AdFormat::RectBanner, eng::ad_test_ids::kBanner, eng::AdPosition::TopLeft);
  banner->Load();
  // Show comes before the load has finished and is not repeated: the request is kept, and the
  // banner appears once the 0.5 s load completes.
  banner->Show();
  EXPECT_FALSE(sim.BannerVisible(eng::AdFormat::RectBanner)) << "not loaded yet";
  Run(0.6);
  EXPECT_TRUE(sim.BannerVisible(eng::AdFormat::RectBanner));
  auto boxes = engine.FindAllNamed("AdBanner_rectBanner");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0]->activeInHierarchy());
  banner->Hide();
  Run(0.1);
  EXPECT_FALSE(boxes[0]->activeSelf());
}

TEST_F(AdNetwork, ABrokenSettingsFileIsReportedAndChangesNothing) {
  auto dir = std::filesystem::temp_directory_path() / ("primeval-adsettings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = (dir / "ad_network.json").string();
  // The temporary stream closes at the end of the statement, so the text is on file before
  // LoadSettings opens it. Each later write truncates the file and replaces the earlier text.
  std::ofstream(file) << R"({"fillRate": 0.5, "videoSeconds": 8})";
  EXPECT_TRUE(sim.LoadSettings(file));
  EXPECT_DOUBLE_EQ(sim.settings.fillRate, 0.5);
  EXPECT_DOUBLE_EQ(sim.settings.videoSeconds, 8);
  std::ofstream(file) << R"({"fillRate": 2})";
  EXPECT_FALSE(sim.LoadSettings(file));
  std::ofstream(file) << "{ nope";
  EXPECT_FALSE(sim.LoadSettings(file));
  // Still the value from the first file: neither the out-of-range 2 nor the text that does not
  // parse got through.
  EXPECT_DOUBLE_EQ(sim.settings.fillRate, 0.5);
  std::filesystem::remove_all(dir);
}

// What a real network does that a first simulator did not: stale ads, failed shows, loads
// waiting for the start, an early exit from a rewarded video, no paid event.
TEST_F(AdNetwork, StaleAdsFailedShowsAndAMissingPaidEvent) {
  struct Case {
    const char* name;
    double expiry, failRate;
    bool paid;
    double waitBeforeShow;
    bool shows;
  };
  for (const Case& c :
       {Case{"fresh", 60, 0, true, 1, true}, Case{"stale", 2, 0, true, 3, false},
        Case{"show fails", 60, 1, true, 1, false}, Case{"no paid event", 60, 0, false, 1, true}}) {
    SCOPED_TRACE(c.name);
    // These can be set before Started because it overwrites only the load and start latencies.
    sim.settings.expirySeconds = c.expiry;
    sim.settings.showFailRate = c.failRate;
    sim.settings.paidEvents = c.paid;
    auto ad = Started(eng::AdFormat::Interstitial);
    std::string failed;
    int paid = 0, closed = 0;
    ad->events.failedToShow = [&](const eng::AdError& e) { failed = e.message; };
    ad->events.paid = [&](const eng::AdValue&) { ++paid; };
    ad->events.closed = [&] { ++closed; };
    ad->Load();
    Run(0.6);
    ASSERT_TRUE(ad->IsLoaded());
    Run(c.waitBeforeShow);
    // An estimate that counts the whole 0.6 s load run as age. For the stale case 2 > 3 + 0.6 is
    // false, so the ad has expired; for the others 60 > 1.6 holds.
    EXPECT_EQ(ad->IsLoaded(), c.expiry > c.waitBeforeShow + 0.6);
    ad->Show();
    Run(0.1);
    EXPECT_EQ(bool(sim.onScreen()), c.shows);
    EXPECT_EQ(failed.empty(), c.shows) << failed;
    EXPECT_FALSE(ad->IsLoaded()) << "used up either way";
    EXPECT_EQ(paid, c.shows && c.paid ? 1 : 0);
    if (c.shows) sim.Close();
    Run(0.1);
    EXPECT_EQ(closed, c.shows ? 1 : 0) << "every shown ad reports its end";
  }
}

TEST_F(AdNetwork, LoadsAskedDuringTheStartWaitForIt) {
  for (bool queue : {true, false}) {
    SCOPED_TRACE(queue);
    // Each pass needs an SDK that has not been started, which a shared engine could not offer the
    // second time round.
    eng::Engine fresh;
    auto& s = fresh.Service<eng::AdNetworkSim>();
    s.settings.queueLoadsBeforeStart = queue;
    s.settings.startLatency = 1;
    s.settings.loadLatencyMin = s.settings.loadLatencyMax = 0.5;
    s.Initialize(eng::ad_test_ids::kApp, nullptr);
    auto ad = s.CreateAd(eng::AdFormat::Banner, eng::ad_test_ids::kBanner);
    std::string failed;
    bool loaded = false;
    ad->events.failedToLoad = [&](const eng::AdError& e) { failed = e.message; };
    ad->events.loaded = [&] { loaded = true; };
    ad->Load();
    for (int i = 0; i < 60; ++i) fresh.Frame(1.0 / 60);
    EXPECT_EQ(failed, queue ? "" : "The SDK has not been started.");
    // The queued load is due at 1 s for the start plus 0.5 s of its own; 60 + 40 frames reach
    // about 1.67 s.
    for (int i = 0; i < 40; ++i) fresh.Frame(1.0 / 60);
    EXPECT_EQ(loaded, queue) << "the start, then the load's own latency";
  }
}

TEST_F(AdNetwork, ARewardedVideoClosedEarlyPaysNothing) {
  sim.settings.rewardedSkippableAfter = 5;
  for (bool early : {true, false}) {
    SCOPED_TRACE(early);
    auto ad = Started(eng::AdFormat::Rewarded);
    int rewards = 0, closed = 0;
    ad->events.earnedReward = [&](const eng::AdReward&) { ++rewards; };
    ad->events.closed = [&] { ++closed; };
    ad->Load();
    Run(0.6);
    ad->Show();
    Run(4.9);
    EXPECT_FALSE(sim.closeButtonShown());
    // The 4.9 s so far fall just short of the 5 s limit. The early pass goes to 5.1 s, where
    // closing is allowed but the video is unfinished; the other adds a full video length, so the
    // reward is earned before the close.
    Run(early ? 0.2 : sim.settings.rewardedSeconds);
    EXPECT_TRUE(sim.closeButtonShown());
    sim.Close();
    Run(0.1);
    EXPECT_EQ(rewards, early ? 0 : 1);
    EXPECT_EQ(closed, 1);
  }
}

TEST_F(AdNetwork, EverySettingReadsBackAndBadValuesAreRefused) {
  auto& config = engine.Service<eng::SdkSimConfig>();
  // Set answers with an empty string on success and an error text otherwise, so a failure here
  // names a key whose printed value its own parser refuses.
  for (const std::string& key : eng::SdkSimConfig::Keys())
    EXPECT_EQ(sim.Set(key, config.Get(key)), "") << key << " does not take its own value";
  EXPECT_EQ(sim.Set("showFailRate", "0.25"), "");
  EXPECT_DOUBLE_EQ(sim.settings.showFailRate, 0.25);
  for (auto [key, value] :
       {std::pair{"showFailRate", "2"}, std::pair{"walledGarden", "3"}, std::pair{"eventWindow", "0"},
        std::pair{"noSuchThing", "1"}, std::pair{"loadLatencyMax", "0.1"}}) {
    EXPECT_NE(sim.Set(key, value), "") << key << " " << value;
  }
  EXPECT_DOUBLE_EQ(sim.settings.showFailRate, 0.25) << "a refused value changes nothing";
  // Compares with the default, which holds only because this test does not call Started; that
  // would have set both latencies to 0.5.
  EXPECT_DOUBLE_EQ(sim.settings.loadLatencyMax, 1.2);
}

TEST(AdIds, FormsAndMasking) {
  EXPECT_TRUE(eng::IsAdUnitId("pub-1234/5678"));
  EXPECT_FALSE(eng::IsAdUnitId("pub-1234~5678"));
  EXPECT_FALSE(eng::IsAdUnitId("/5678"));
  EXPECT_FALSE(eng::IsAdUnitId("pub-1234/56a"));
  EXPECT_TRUE(eng::IsAdAppId("pub-1234~5678"));
  // The prefix, the separator and the part after it stay readable while the eight digits between
  // become stars; an id without that form is starred whole.
  EXPECT_EQ(eng::MaskedId("pub-12345678~999"), "pub-********~999");
  EXPECT_EQ(eng::MaskedId("short"), "*****");
}

}  // namespace
