// The fixed requests of the screens: rewarded videos pay only the last requester, and only if
// its screen is still loaded; interstitials and banners reach the ad network.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "services/ad_service.h"
#include "services/ads_manager.h"
#include "services/analytics.h"
#include "services/network.h"
#include "state/game_fixture.h"

namespace {

namespace stub {
// Stands in for the briefing's controller, which pays the gun and skin offers.
class Cut_Scene_Manager : public eng::Component {
  ENG_COMPONENT(Cut_Scene_Manager)
 public:
  Cut_Scene_Manager() {
    Expose("Get_Reward_Gun", [this] { ++guns; });
    Expose("Get_Reward_Skin", [this] { ++skins; });
  }
  int guns = 0, skins = 0;
};
class MenuHandler : public eng::Component {
  ENG_COMPONENT(MenuHandler)
 public:
  MenuHandler() {
    Expose("RewardCoins", [this] { ++coins; });
  }
  int coins = 0;
};
}  // namespace stub

class AdRequests : public GameTest {
 protected:
  AdsManager& Service() {
    if (!AdsManager::Instance || &AdsManager::Instance->engine() != &E()) StartAdService(E());
    return *AdsManager::Instance;
  }
};

TEST_F(AdRequests, OnlyTheLastRewardedRequestIsPaid) {
  auto* briefing = E().CreateObject("Cut_Scene_Manager")->AddComponent<stub::Cut_Scene_Manager>();
  AdsManager& ads = Service();
  Ads().SetAllReady(false);  // nothing ready: the first request shows nothing
  ads.ShowRewardedVideoAny(RewardType::Skin_Reward);
  EXPECT_EQ(ads.rewardType, RewardType::Skin_Reward);
  RunFor(0.5);
  EXPECT_FALSE(Ads().onScreen());
  Ads().SetAllReady(true);
  ads.ShowRewardedVideoAny(RewardType::Gun_Reward);  // nothing loaded: one starts loading
  RunFor(0.5);
  ads.ShowRewardedVideoAny(RewardType::Gun_Reward);
  ASSERT_TRUE(Ads().onScreen());
  EXPECT_TRUE(Ads().Finish());
  Frames(1);  // the SDK reports on the next frame
  EXPECT_EQ(briefing->guns, 1);
  EXPECT_EQ(briefing->skins, 0);
}

TEST_F(AdRequests, SkippedOrClosedVideosPayNothing) {
  auto* briefing = E().CreateObject("Cut_Scene_Manager")->AddComponent<stub::Cut_Scene_Manager>();
  AdsManager& ads = Service();
  ads.ShowRewardedVideoAny(RewardType::Gun_Reward);
  Ads().Skip();
  RunFor(0.5);
  ads.ShowRewardedVideoAny(RewardType::Gun_Reward);  // a new one was loaded after the close
  Ads().Close();
  Frames(2);
  EXPECT_EQ(briefing->guns, 0);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Rewarded), 2);
}

TEST_F(AdRequests, ACompletionAfterLeavingTheScreenPaysNothing) {
  E().scenes().Add("Menu", [](eng::Engine& e) { e.CreateObject("menu")->AddComponent<stub::MenuHandler>(); });
  E().scenes().Add("jungle day", [](eng::Engine& e) { e.CreateObject("level"); });
  E().LoadScene("Menu");
  Frames(1);
  AdsManager& ads = Service();
  ads.ShowRewardedVideoAny(RewardType::Store_Coin_Reward);
  E().LoadScene("jungle day");
  Frames(1);
  ASSERT_EQ(AdsManager::Instance.get(), &ads);  // the service survives the scene change
  Ads().Finish();
  Frames(1);
  EXPECT_EQ(E().FindObjectOfType<stub::MenuHandler>(), nullptr);
  EXPECT_FALSE(ads.DispatchReward());
}

TEST_F(AdRequests, AStraySecondServiceLeavesThePaymentsToTheFirst) {
  E().scenes().Add("Menu", [](eng::Engine& e) {
    e.CreateObject("menu")->AddComponent<stub::MenuHandler>();
    e.CreateObject("AdsManager")->AddComponent<AdsManager>();  // a second one, placed by mistake
  });
  E().scenes().Add("jungle day", [](eng::Engine& e) { e.CreateObject("level"); });
  AdsManager& ads = Service();
  E().LoadScene("Menu");
  Frames(1);
  ASSERT_EQ(AdsManager::Instance.get(), &ads);
  ads.ShowRewardedVideoAny(RewardType::Store_Coin_Reward);
  Ads().Finish();
  Frames(1);
  EXPECT_EQ(E().FindObjectOfType<stub::MenuHandler>()->coins, 1);
  E().LoadScene("jungle day");  // the stray one goes with its scene
  Frames(1);
  auto* briefing = E().CreateObject("Cut_Scene_Manager")->AddComponent<stub::Cut_Scene_Manager>();
  RunFor(0.5);  // the closed video's replacement loads
  ads.ShowRewardedVideoAny(RewardType::Gun_Reward);
  ASSERT_TRUE(Ads().Finish());
  Frames(1);
  EXPECT_EQ(briefing->guns, 1);
}

TEST_F(AdRequests, CompletionPaysTheMenuOnce) {
  auto* menu = E().CreateObject("menu")->AddComponent<stub::MenuHandler>();
  Service().ShowRewardedVideoAny(RewardType::Store_Coin_Reward);
  Ads().Finish();
  Frames(3);
  EXPECT_EQ(menu->coins, 1);
}

TEST_F(AdRequests, InterstitialShowsWhenReadyElseLoads) {
  AdsManager& ads = Service();
  ads.ShowInterstitialAny();
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 1);
  ads.ShowInterstitialAny();  // the first one is still on screen: the second network's cannot show
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 1);
  EXPECT_EQ(Ads().Count(eng::AdFormat::Interstitial, "show-failed", eng::AdNetwork::Secondary), 1);
  Ads().Close();
  RunFor(0.5);  // the closed one is replaced
  ads.ShowInterstitialAny();
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 2);
}

TEST_F(AdRequests, BannersShowAndHide) {
  AdsManager& ads = Service();
  ads.ShowBanner();
  ads.ShowRectBanner();
  EXPECT_TRUE(Ads().BannerVisible(eng::AdFormat::Banner));
  EXPECT_TRUE(Ads().BannerVisible(eng::AdFormat::RectBanner));
  ads.HideRectBanner();
  EXPECT_FALSE(Ads().BannerVisible(eng::AdFormat::RectBanner));
  EXPECT_TRUE(Ads().BannerVisible(eng::AdFormat::Banner));
}

TEST_F(AdRequests, RewardTypesKeepTheirValues) {
  EXPECT_EQ(int(RewardType::Store_Coin_Reward), 0);
  EXPECT_EQ(int(RewardType::Level_Complete_Reward), 1);
  EXPECT_EQ(int(RewardType::Gun_Reward), 2);
  EXPECT_EQ(int(RewardType::Skin_Reward), 3);
  EXPECT_EQ(int(RewardType::TimeReward), 4);
  EXPECT_STREQ(HandlerOf(RewardType::Level_Complete_Reward).component, "GameCompleteManager");
  EXPECT_STREQ(HandlerOf(RewardType::TimeReward).method, "AfterWatchingAd");
}

TEST_F(AdRequests, NetworkTest) {
  eng::Device::SetReachability(eng::NetworkReachability::ViaCarrierDataNetwork);
  EXPECT_TRUE(services::InternetReachable());
  eng::Device::SetReachability(eng::NetworkReachability::NotReachable);
  EXPECT_FALSE(services::InternetReachable());
  eng::Device::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
  EXPECT_TRUE(services::InternetReachable());
}

TEST_F(AdRequests, AnalyticsEventsAreLoggedByName) {
  services::Show_AnalyticsEvent("Lvl_1_Ca_Str");
  services::Show_AnalyticsEvent("Objective_Panel");
  EXPECT_EQ(Analytics().Events(), (std::vector<std::string>{"Lvl_1_Ca_Str", "Objective_Panel"}));
}

TEST(AnalyticsWithoutEngine, FailureNeverReachesTheScreen) {
  // No engine is running: the call swallows the failure.
  EXPECT_NO_THROW(services::Show_AnalyticsEvent("Lvl_1_Ca_Str"));
}

}  // namespace
