// The ad service over our SDKs: start-up timings, the readiness guard, fallback order between
// the networks, test identifiers, the ad break, app-open adverts and a long flapping soak.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "platform/core/log.h"
#include "platform/sdk/connectivity.h"
#include "platform/ui/ui.h"
#include "scenes/services_scene.h"
#include "services/ad_service.h"
#include "services/ad_test_helpers.h"
#include "state/game_fixture.h"

namespace {

using ad_test::LogHas;
using ad_test::MenuHandler;

// Steps the ad service through simulated time and checks what it loads, shows and pays on the two
// simulated networks. The start-up cases create the service with EnsureInstance and run frames
// past its timers, while the request cases take a loaded one from StartAdService, whose records
// start empty. AdsManager keeps its instance and flags in statics, so a case that builds several
// services clears Instance and destroys the old object between passes. Results are read from the
// simulator's records, the ad on screen and the payments MenuHandler counts.
class AdService : public GameTest {
 protected:
  // The running total of connectivity checks; a case compares two readings to tell when a re-check
  // ran.
  int Checks() { return E().Service<eng::ConnectivityChecker>().checks; }
};

TEST_F(AdService, LowEndBelow1536MB) {
  // The limit is tried from both sides: 1535 MB counts as low, 1536 MB no longer does.
  for (auto [mb, low] : {std::pair{1535, true}, std::pair{1536, false}}) {
    eng::Device::State().systemMemoryMB = mb;
    AdsManager::Instance = nullptr;
    // The memory size has to be set before this line, because the flag is expected right after
    // AddComponent, with no frame in between.
    auto* a = E().CreateObject("AdsManager")->AddComponent<AdsManager>();
    EXPECT_EQ(AdsManager::isLowEndDevice, low) << mb;
    EXPECT_EQ(a->IsLowDevice(), low) << mb;
    E().Destroy(a->gameObject());
    Frames(1);
  }
}

TEST_F(AdService, StartsFiveSecondsInThenCreatesItsAdsASecondApart) {
  QuickAdNetworks(E());
  AdsManager& ads = AdsManager::EnsureInstance(E());
  ads.FallbackGameId = "1000001";
  EXPECT_FLOAT_EQ(ads.CheckintervalSdk, 5);
  EXPECT_FLOAT_EQ(ads.CheckintervalInternet, 20);
  // 4.9 s and then 0.2 s more bracket the 5 s interval: no start at 4.9 s, exactly one by 5.1 s.
  RunFor(4.9);
  EXPECT_EQ(Ads().Count(eng::AdFormat::Banner, "start"), 0);
  RunFor(0.2);
  EXPECT_TRUE(ads.iConnected);
  EXPECT_EQ(Ads().Count(eng::AdFormat::Banner, "start"), 1);
  // Banner, smart banner, rectangle, interstitial, rewarded video, rewarded interstitial.
  const eng::AdFormat order[] = {eng::AdFormat::Banner,     eng::AdFormat::SmartBanner,
                                 eng::AdFormat::RectBanner, eng::AdFormat::Interstitial,
                                 eng::AdFormat::Rewarded,   eng::AdFormat::RewardedInterstitial};
  for (int i = 0; i < 6; ++i) {
    // The SDK starts at 5 s and answers 0.1 s later, so the first look comes at 5.15 s and the
    // others at 6.15 s, 7.15 s and so on up to 10.15 s. Wanting the following format still
    // unloaded at each look is what proves the one-second gap.
    RunFor(i == 0 ? 0.05 : 1.0);
    EXPECT_EQ(Ads().Count(order[i], "load"), 1) << eng::AdFormatName(order[i]);
    // The sixth format has no follower, and order[6] would lie outside the array.
    if (i + 1 < 6) {
      EXPECT_EQ(Ads().Count(order[i + 1], "load"), 0) << eng::AdFormatName(order[i + 1]);
    }
  }
  EXPECT_TRUE(AdsManager::AsDKInitialized);
  EXPECT_EQ(Ads().Count(eng::AdFormat::Banner, "start", eng::AdNetwork::Secondary), 1);
  EXPECT_FALSE(ads.normalBannerView->visible()) << "banners load hidden";
  // Runs from 10.15 s to 11.65 s, enough for one more one-second step and the 0.1 s load.
  RunFor(1.5);
  EXPECT_EQ(Ads().Count(eng::AdFormat::AppOpen, "load"), 1);
  EXPECT_TRUE(ads.IsAdAvailable()) << "an app-open advert waits for the app's return";
}

TEST_F(AdService, TestModeReplacesEveryIdBeforeTheStart) {
  for (bool test : {true, false}) {
    SCOPED_TRACE(test);
    AdsManager::Instance = nullptr;
    QuickAdNetworks(E());
    // No frame has run when this returns, so the mode and ids set below are in place before the
    // start 5 s later.
    AdsManager& ads = AdsManager::EnsureInstance(E());
    ads.TestMode = test;
    ads.AppID = "pub-77~1";
    ads.BannerID = ads.RectBannerId = "pub-77/2";
    ads.InterstitialID = ads.RewardedVideoID = ads.RewardInterId = ads.AppOpenAds = "pub-77/3";
    // The last of the six start-up ads is requested at about 10.15 s, so the three compared here
    // exist by now.
    RunFor(10.5);
    ASSERT_TRUE(ads.interstitial && ads.rewardedAd && ads.normalBannerView);
    EXPECT_EQ(ads.interstitial->unitId(), test ? eng::ad_test_ids::kInterstitial : "pub-77/3");
    EXPECT_EQ(ads.rewardedAd->unitId(), test ? eng::ad_test_ids::kRewarded : "pub-77/3");
    EXPECT_EQ(ads.normalBannerView->unitId(), test ? eng::ad_test_ids::kBanner : "pub-77/2");
    // The service overwrites its own field, so the app id can be checked although no ad object
    // carries it.
    EXPECT_EQ(ads.AppID, test ? eng::ad_test_ids::kApp : "pub-77~1");
    E().Destroy(ads.gameObject());
    Frames(1);
  }
}

TEST_F(AdService, AnOfflineRewardedRequestSetsTheTypeShowsNothingAndRechecksTwoSecondsLater) {
  SetOnline(false);
  QuickAdNetworks(E());
  AdsManager& ads = AdsManager::EnsureInstance(E());
  RunFor(7.6);  // the start-up found no connection at 5 s and re-checked at 7 s
  EXPECT_FALSE(ads.iConnected);
  int checks = Checks();
  ads.ShowRewardedVideoAny(RewardType::Gun_Reward);
  EXPECT_EQ(ads.rewardType, RewardType::Gun_Reward);
  EXPECT_FLOAT_EQ(ads.CheckintervalInternet, 2);
  // The request came at 7.6 s, so nothing may be checked up to 9.5 s and exactly one check must
  // follow by 9.7 s. A leftover 2 s timer from the check at 7 s would fire at 9 s and fail here.
  RunFor(1.9);
  EXPECT_EQ(Checks(), checks);
  RunFor(0.2);
  EXPECT_EQ(Checks(), checks + 1);
  EXPECT_FALSE(Ads().onScreen());
  EXPECT_EQ(Ads().CountAny(eng::AdFormat::Rewarded, "load"), 0);
  // Back online: the next checks find it and the SDK starts.
  SetOnline(true);
  RunFor(12);
  EXPECT_TRUE(AdsManager::AsDKInitialized);
  EXPECT_TRUE(ads.iConnected);
}

TEST_F(AdService, ConnectedButNotStartedRetriesTheStartSixSecondsLater) {
  QuickAdNetworks(E());
  // Must follow QuickAdNetworks, which sets this latency to 0.1. With 30 s the service stays
  // connected but not initialised for the whole case.
  Ads().settings.startLatency = 30;  // the SDK takes its time
  AdsManager& ads = AdsManager::EnsureInstance(E());
  RunFor(5.1);
  ASSERT_TRUE(ads.iConnected);
  ASSERT_FALSE(AdsManager::AsDKInitialized);
  ads.ShowInterstitialAny();
  EXPECT_FLOAT_EQ(ads.CheckintervalSdk, 6);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 0);
  // No frame runs after the request, so a second start made by the request itself would show up
  // here.
  EXPECT_EQ(Ads().Count(eng::AdFormat::Banner, "start"), 1) << "the SDK starts once per run";
}

TEST_F(AdService, RewardedPrefersTheSecondNetworkInterstitialsThePrimary) {
  AdsManager& ads = StartAdService(E());
  ads.ShowInterstitialAny();
  ASSERT_TRUE(Ads().onScreen());
  EXPECT_EQ(Ads().onScreen()->network, eng::AdNetwork::Primary);
  // Closing comes before the next request because an ad still on screen keeps another from
  // showing; the half second then covers the 0.1 s reload.
  Ads().Close();
  RunFor(0.5);
  ads.ShowRewardedVideoAny(RewardType::Store_Coin_Reward);
  ASSERT_TRUE(Ads().onScreen());
  EXPECT_EQ(Ads().onScreen()->network, eng::AdNetwork::Secondary);
  EXPECT_EQ(Ads().onScreen()->format, eng::AdFormat::Rewarded);
  Ads().Close();
  RunFor(0.5);
  // With the primary interstitial used up, the second network's stands in.
  ads.interstitial->Destroy();
  // The replacement loaded after the close was just destroyed and no frame has run since, so the
  // primary network has nothing ready.
  ads.ShowInterstitialAny();
  ASSERT_TRUE(Ads().onScreen());
  EXPECT_EQ(Ads().onScreen()->network, eng::AdNetwork::Secondary);
}

TEST_F(AdService, ASkippedSecondNetworkVideoPaysNothingButReloadsTheInterstitial) {
  auto* menu = E().CreateObject("menu")->AddComponent<MenuHandler>();
  AdsManager& ads = StartAdService(E());
  // The skipped pass goes first because paid adds up over both passes: 0 after the skip, then 1
  // after the finish. The other way round, the skip would be measured against an earlier payment.
  for (bool finish : {false, true}) {
    // Read anew in each pass, so each video must cause exactly one interstitial load, finished or
    // not.
    int loads = Ads().Count(eng::AdFormat::Interstitial, "load", eng::AdNetwork::Secondary);
    ads.ShowRewardedVideoAny(RewardType::Store_Coin_Reward);
    ASSERT_TRUE(Ads().onScreen());
    ASSERT_EQ(Ads().onScreen()->network, eng::AdNetwork::Secondary);
    finish ? Ads().Finish() : Ads().Skip();
    RunFor(0.5);
    EXPECT_EQ(menu->paid, finish ? 1 : 0);
    EXPECT_EQ(Ads().Count(eng::AdFormat::Interstitial, "load", eng::AdNetwork::Secondary), loads + 1);
  }
  // Leaves time for a late or repeated payment to appear.
  RunFor(5);
  EXPECT_EQ(menu->paid, 1) << "paid exactly once";
}

TEST_F(AdService, APrimaryRewardIsLoggedAndPaidOnce) {
  auto* menu = E().CreateObject("menu")->AddComponent<MenuHandler>();
  AdsManager& ads = StartAdService(E());
  // The second network is preferred for rewarded videos, so its flag is cleared to send the
  // request to the primary one.
  FallbackAds::Instance()->rewardReady = false;  // only the primary network has one
  ads.ShowRewardedVideoAny(RewardType::Store_Coin_Reward);
  ASSERT_TRUE(Ads().onScreen());
  ASSERT_EQ(Ads().onScreen()->network, eng::AdNetwork::Primary);
  EXPECT_FALSE(Ads().closeButtonShown()) << "no skipping a rewarded video";
  // The video is still open at this point: the payment must arrive on watching it to the end, and
  // closing it below must not add another.
  RunFor(Ads().settings.rewardedSeconds + 0.1);  // watched to the end: the reward comes first
  EXPECT_TRUE(Ads().closeButtonShown());
  EXPECT_EQ(menu->paid, 1);
  EXPECT_TRUE(LogHas("HandleRewardedAdRewarded event received for 1 Reward"));
  Ads().Close();
  RunFor(1);
  EXPECT_EQ(menu->paid, 1);
  EXPECT_TRUE(LogHas("HandleRewardedAdClosed event received"));
  EXPECT_TRUE(ads.rewardedAd->IsLoaded()) << "a closed video is replaced";
}

TEST_F(AdService, LowEndDevicesGetNoRewardedVideosNorSecondNetworkInterstitials) {
  // Set before the service is created. StartAdService then waits only for the connection, the SDK
  // and the primary interstitial, since a low-end device never satisfies the rest.
  eng::Device::State().systemMemoryMB = 1024;
  AdsManager& ads = StartAdService(E());
  EXPECT_FALSE(ads.rewardedAd);
  EXPECT_FALSE(Ads().initialized(eng::AdNetwork::Secondary));
  // The type is recorded even though no video can follow, as with an offline request.
  ads.ShowRewardedVideoAny(RewardType::TimeReward);
  RunFor(1);
  EXPECT_EQ(ads.rewardType, RewardType::TimeReward);
  EXPECT_EQ(Ads().CountAny(eng::AdFormat::Rewarded, "load"), 0);
  EXPECT_FALSE(Ads().onScreen());
}

}  // namespace
