// The scene objects that live for the whole run, as the scene builder places them: the ad
// service with its ad-break overlay, the second network, the analytics objects, and the
// identifiers read from the services configuration.
#include "scenes/services_scene.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "services/ad_service.h"
#include "services/ad_test_helpers.h"
#include "services/analytics_manager.h"
#include "state/game_fixture.h"

namespace {

using ad_test::LogHas;
using ad_test::MenuHandler;

// Adds no setup: the tests that need scene objects call the builders themselves, so each sees just
// what it placed.
class Services : public GameTest {};

TEST_F(Services, AdBreakCountsDownAndShowsTheInterstitialOnTheWay) {
  game::BuildServices(E());
  QuickAdNetworks(E());
  AdsManager& ads = *AdsManager::Instance;
  ads.FallbackGameId = "1000001";
  RunFor(11);
  ASSERT_TRUE(ads.interstitial && ads.interstitial->IsLoaded());
  E().time().timeScale = 0;
  ads.ShowInterWithAdBreak();
  EXPECT_DOUBLE_EQ(E().time().timeScale, 1);
  EXPECT_TRUE(ads.AdsBreak->enabled());
  EXPECT_EQ(ads.Timer->text, "3");
  RunFor(0.55);
  EXPECT_EQ(ads.Timer->text, "2");
  EXPECT_FALSE(Ads().onScreen());
  RunFor(0.2);
  EXPECT_TRUE(Ads().onScreen()) << "the interstitial 0.7 s in";
  RunFor(1);
  EXPECT_EQ(ads.Timer->text, "2") << "the break stands still under the interstitial";
  EXPECT_TRUE(ads.AdsBreak->enabled());
  Ads().Close();
  Frames(2);
  EXPECT_FALSE(ads.AdsBreak->enabled()) << "closing the interstitial takes the break down";
}

TEST_F(Services, AppOpenAdvertWhenTheAppReturns) {
  game::BuildServices(E());
  QuickAdNetworks(E());
  AdsManager& ads = *AdsManager::Instance;
  RunFor(13);
  ASSERT_TRUE(ads.IsAdAvailable());
  // The advert belongs to the return, so the app has to be paused first. Each change gets two
  // frames to be noticed.
  E().SetAppPaused(true);
  Frames(2);
  E().SetAppPaused(false);
  Frames(2);
  EXPECT_TRUE(LogHas("App State is Foreground"));
  // Must be an ASSERT, since the next line reads through the result.
  ASSERT_TRUE(Ads().onScreen());
  EXPECT_EQ(Ads().onScreen()->format, eng::AdFormat::AppOpen);
  EXPECT_TRUE(ads.isShowingAd);
  EXPECT_FALSE(ads.AdsBreak->enabled()) << "the paid event takes the overlay down";
  EXPECT_FALSE(ads.Timer->gameObject()->activeSelf());
  EXPECT_TRUE(E().Service<eng::InputSystem>().blocked());
  Ads().Close();
  // Covers both the closing and the loading of the replacement checked below.
  RunFor(0.5);
  EXPECT_FALSE(ads.isShowingAd);
  EXPECT_FALSE(E().Service<eng::InputSystem>().blocked());
  EXPECT_TRUE(ads.IsAdAvailable()) << "a new one is loaded";
}

// The "Ad Break" curtain behind an app-open advert used to come down only with the paid
// event: an advert that failed to show, or a network that sends no paid event, left it over
// the menu.
TEST_F(Services, TheCurtainBehindAnAppOpenAdvertComesDownHoweverItEnds) {
  struct Case {
    const char* name;
    bool otherAdvertOnScreen, paidEvents;
    double showFailRate;
  };
  for (const Case& c : {Case{"another advert on screen", true, true, 0},
                        Case{"no paid event", false, false, 0}, Case{"the show fails", false, true, 1}}) {
    SCOPED_TRACE(c.name);
    Ads().settings = eng::SdkSimSettings{};
    game::BuildServices(E());
    QuickAdNetworks(E());
    AdsManager& ads = *AdsManager::Instance;
    ads.FallbackGameId = "1000001";
    RunFor(13);
    ASSERT_TRUE(ads.IsAdAvailable());
    if (c.otherAdvertOnScreen) {
      ads.ShowRewardedVideoAny(RewardType::Store_Coin_Reward);  // the menu's watch-video control
      ASSERT_TRUE(Ads().onScreen());
    }
    Ads().settings.paidEvents = c.paidEvents;
    Ads().settings.showFailRate = c.showFailRate;
    Ads().ClearRecords();
    E().SetAppPaused(true);
    Frames(2);
    E().SetAppPaused(false);
    Frames(3);
    EXPECT_EQ(Ads().Count(eng::AdFormat::AppOpen,
                          c.showFailRate > 0 || c.otherAdvertOnScreen ? "show-failed" : "show"),
              1)
        << "the app-open advert was tried";
    if (Ads().onScreen()) {
      ASSERT_EQ(Ads().onScreen()->format,
                c.otherAdvertOnScreen ? eng::AdFormat::Rewarded : eng::AdFormat::AppOpen);
      Ads().Finish();
    }
    RunFor(0.5);
    EXPECT_FALSE(ads.AdsBreak->enabled());
    EXPECT_FALSE(ads.isShowingAd);
    // The next ad break still counts down and lifts the curtain.
    ads.ShowInterWithAdBreak();
    EXPECT_TRUE(ads.AdsBreak->enabled());
    RunFor(1);
    if (Ads().onScreen()) Ads().Close();  // the break's interstitial: the game waits under it
    RunFor(1.5);
    EXPECT_FALSE(ads.AdsBreak->enabled());
    E().Destroy(ads.gameObject());
    E().Destroy(FallbackAds::Instance()->gameObject());
    E().Destroy(E().FindAllNamed("AnalyticsManager").at(0));
    Frames(2);
  }
}

// Ten minutes of play with the network flapping every second while screens keep asking, on
// networks that let ads go stale, fail a show in ten and queue loads during their start.
TEST_F(Services, SoakWithAFlappingNetwork) {
  auto* menu = E().CreateObject("menu")->AddComponent<MenuHandler>();
  Ads().settings.expirySeconds = 20;
  Ads().settings.showFailRate = 0.1;
  Ads().settings.queueLoadsBeforeStart = true;
  game::BuildServices(E());  // with its ad-break overlay
  AdsManager& ads = StartAdService(E());
  int curtainsLeft = 0;
  const std::size_t routinesAtStart = E().RunningRoutineCount();
  std::mt19937 rng(7);
  int finishedRewarded = 0;
  std::size_t maxRoutines = 0, maxPending = 0;
  for (int second = 0; second < 600; ++second) {
    SetOnline(second % 2 == 0);
    for (int f = 0; f < 30; ++f) {
      Frames(1, 1.0 / 30);
      maxRoutines = std::max(maxRoutines, E().RunningRoutineCount());
      maxPending = std::max(maxPending, Ads().pending());
    }
    // No advert and no countdown running, yet the curtain is up: the player is stuck.
    if (!Ads().onScreen() && ads.AdsBreak->enabled() && ads.Timer->text == "3" && !ads.isShowingAd)
      ++curtainsLeft;
    // Under a full-screen advert the game stands still and the player can press nothing.
    const unsigned pick = rng() % 4;
    switch (Ads().onScreen() ? 3 : pick) {
      case 0:
        ads.ShowInterstitialAny();
        break;
      case 1:
        ads.ShowRewardedVideoAny(RewardType::Store_Coin_Reward);
        break;
      case 2:
        ads.ShowInterWithAdBreak();
        break;
      default:
        if (auto s = Ads().onScreen()) {
          bool rewarded = s->format == eng::AdFormat::Rewarded;
          if (rng() % 2) {
            finishedRewarded += rewarded;
            Ads().Finish();
          } else if (!s->ended) {
            Ads().Skip();
          } else {
            finishedRewarded += rewarded;
            Ads().Close();
          }
        }
    }
    // A video left alone plays to its end: count it when the player closes it.
    if (auto s = Ads().onScreen(); s && s->ended && s->format == eng::AdFormat::Rewarded) {
      ++finishedRewarded;
      Ads().Close();
    }
  }
  // An advert asked for before the last one came up follows it once the game runs again.
  for (int k = 0; k < 4; ++k) {
    if (auto s = Ads().onScreen()) {
      finishedRewarded += s->ended && s->format == eng::AdFormat::Rewarded;
      Ads().Close();
    }
    RunFor(3);
  }
  EXPECT_FALSE(Ads().onScreen());
  EXPECT_FALSE(E().Service<eng::InputSystem>().blocked());
  EXPECT_EQ(menu->paid, finishedRewarded) << "one payment per video watched to the end";
  EXPECT_GT(finishedRewarded, 0);
  EXPECT_EQ(curtainsLeft, 0);
  EXPECT_FALSE(ads.AdsBreak->enabled());
  EXPECT_LE(ads.liveLoops(), 2);
  EXPECT_LE(maxRoutines, routinesAtStart + 4) << "routines stay bounded";
  std::printf(
      "soak: live routines %zu at start, %zu at end, %zu at most; %d rewarded videos paid of %d shown "
      "(%d watched to the end); %d shows failed, %d ads went stale; %d curtains left up; %zu "
      "notifications pending at most\n",
      routinesAtStart, E().RunningRoutineCount(), maxRoutines, menu->paid,
      Ads().Shown(eng::AdFormat::Rewarded), finishedRewarded,
      Ads().CountAny(eng::AdFormat::Interstitial, "show-failed") +
          Ads().CountAny(eng::AdFormat::Rewarded, "show-failed"),
      Ads().CountAny(eng::AdFormat::Interstitial, "expire") +
          Ads().CountAny(eng::AdFormat::Rewarded, "expire"),
      curtainsLeft, maxPending);
}

TEST_F(Services, MenuEventsAndTheLockedButton) {
  auto* lock = E().CreateObject("lock");
  game::PlaceMenuAnalytics(E(), lock);
  Frames(2);
  EXPECT_EQ(Analytics().CountOf("ent_mainMenu"), 1);
  auto* events = E().FindObjectOfType<AnalyticsEvents>();
  // The event is logged only while the lock object is inactive. The second call goes by method
  // name and must reach the same check.
  events->EventCheckIfUnlocked("Btn_Mode");
  EXPECT_EQ(Analytics().CountOf("Btn_Mode"), 0) << "locked";
  lock->SetActive(false);
  events->CallMethod("EventCheckIfUnlocked", std::string("Btn_Mode"));
  EXPECT_EQ(Analytics().CountOf("Btn_Mode"), 1);
  EXPECT_STREQ(AnalyticsEventsData::BtnModeSelection, "BtnModeSelection");
}

TEST_F(Services, ServicesConfigurationOverridesAndIsChecked) {
  game::AdIdentifiers ids = game::LoadAdIdentifiers();
  EXPECT_TRUE(eng::IsAdAppId(ids.appId)) << "the shipped file is well formed";
  EXPECT_TRUE(eng::IsAdUnitId(ids.interstitialId));
  const std::string shipped = ids.interstitialId;
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(folder / "services.json") << R"({"ads": {"testMode": false, "interstitialId": "pub-1/22"}})";
  ids = game::LoadAdIdentifiers();
  EXPECT_FALSE(ids.testMode);
  EXPECT_EQ(ids.interstitialId, "pub-1/22") << "the data folder overrides field by field";
  EXPECT_TRUE(eng::IsAdUnitId(ids.bannerId));
  // One mistake and the file changes nothing; the message names the file and the field.
  std::ofstream(folder / "services.json") << R"({"ads": {"testMode": false, "bannerId": "not an id"}})";
  // Cleared so that the search below sees only messages of the load that follows.
  eng::Log::Clear();
  ids = game::LoadAdIdentifiers();
  // The file's testMode is valid by itself, yet it isn't taken over because bannerId beside it is
  // malformed.
  EXPECT_TRUE(ids.testMode);
  bool named = false;
  for (auto& l : eng::Log::Last(0))
    named |=
        l.text.find("services.json") != std::string::npos && l.text.find("bannerId") != std::string::npos;
  EXPECT_TRUE(named);
  std::ofstream(folder / "services.json") << "{ broken";
  ids = game::LoadAdIdentifiers();
  EXPECT_EQ(ids.interstitialId, shipped) << "a broken file changes nothing";
  // Identifiers never reach the log whole.
  EXPECT_EQ(eng::MaskedId("pub-4417260935518803~6102287741").find("4417260935518803"), std::string::npos);
}

}  // namespace
