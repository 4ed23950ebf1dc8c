#pragma once
// The ad service: the game's one door to advertising, one object for the whole run of the
// app, reached through AdsManager::Instance.
//
// It starts the advertising SDK once the device is online, keeps one ad of each format loaded,
// shows banners, interstitials (primary network first, the second network as fallback),
// rewarded videos (second network first), a rewarded interstitial and app-open ads, and pays a
// watched video's reward to the handler of the last requested reward type.
//
// Most requests pass the readiness guard first: with the SDK started and the device connected
// they go ahead; otherwise they are dropped and re-checks are scheduled (connectivity 2 s, SDK
// start 6 s). There is one connectivity loop and one start-up routine; a re-check brings the
// waiting one forward instead of starting another.
//
// A failed banner or interstitial load is asked again after a growing wait (2 s, doubling to
// 64 s); a banner a screen asked for shows once it loads. The SDKs are reached through their
// interfaces (platform/sdk/ad_sdk.h), whichever network is plugged in.
//
// Every caller first tests the network (services::InternetReachable) and does nothing offline.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/sdk/ad_sdk.h"
#include "services/retry_backoff.h"

namespace eng {
class Engine;
class Text;
class Canvas;
}  // namespace eng

enum class RewardType : std::int32_t {
  Store_Coin_Reward = 0,      // MenuHandler.RewardCoins
  Level_Complete_Reward = 1,  // GameCompleteManager.RewardLevelComplete (= OpenPanel(gotReward))
  Gun_Reward = 2,             // Cut_Scene_Manager.Get_Reward_Gun
  Skin_Reward = 3,            // Cut_Scene_Manager.Get_Reward_Skin
  TimeReward = 4,             // MyTimeRewardScript.AfterWatchingAd
};

// Who is paid for a reward type: the component's type name and its exposed method.
struct RewardHandler {
  RewardType type;
  const char* component;
  const char* method;
};
const RewardHandler& HandlerOf(RewardType type);

class AdsManager : public eng::Component {
  ENG_COMPONENT(AdsManager)
 public:
  AdsManager();
  // ---- settings, as the scene sets them
  eng::AdPosition RectBannerPosition = eng::AdPosition::TopLeft;
  eng::AdPosition SmartBannerPosition = eng::AdPosition::Center;
  eng::AdPosition BannerPosition = eng::AdPosition::TopLeft;
  std::string BannerID;
  std::string RectBannerId;
  std::string InterstitialID;
  std::string AppOpenAds;
  std::string RewardedVideoID;
  std::string RewardInterId;
  std::string AppID;
  bool TestMode = true;
  std::string FallbackGameId;
  std::string TestDeviceId;
  eng::Ref<eng::Text> Timer;
  eng::Ref<eng::Canvas> AdsBreak;

  // ---- run-time state
  RewardType rewardType = RewardType::Store_Coin_Reward;
  bool iConnected = false;
  float CheckintervalSdk = 5;
  float CheckintervalInternet = 20;
  eng::AdHandle interstitial, rewardedAd, rewardedInterstitialAd, appOpenAd;
  eng::AdHandle normalBannerView, smartBannerView, rectBannerView;
  bool isShowingAd = false;

  // ---- shared state
  static inline eng::Ref<AdsManager> Instance;
  static inline bool initializeOnce = true;
  static inline bool isLowEndDevice = false;
  static inline bool AsDKInitialized = false;

  float checkintervaltimeSdk() const { return CheckintervalSdk; }
  void set_checkintervaltimeSdk(float v) { CheckintervalSdk = v; }
  float checkintervaltimeInternet() const { return CheckintervalInternet; }
  void set_checkintervaltimeInternet(float v) { CheckintervalInternet = v; }

  // ---- requests
  void ShowBanner();
  void HideBanner();
  void ShowRectBanner();
  void HideRectBanner();
  void ShowSmartBanner();
  void HideSmartBanner();
  // An interstitial now if one is ready (primary first); otherwise one starts loading.
  void ShowInterstitialAny();
  void ShowInterstitail();
  // The "3", "2", "1" countdown with an interstitial 0.7 s in.
  void ShowInterWithAdBreak();
  void CloseAdBreak();
  // Stores `reward`, then shows a rewarded video if one is ready (second network first);
  // otherwise one starts loading.
  void ShowRewardedVideoAny(RewardType reward);
  // Whether ShowRewardedVideoAny would play a video now (rather than only ask for one).
  bool RewardedVideoReady() const;
  void ShowRewardVideo(RewardType reward);
  void ShowRewardBasedVideo();
  void ShowRewardedInterstitialAd();
  void ShowOpenAppAdIfAvailable();
  bool IsAdAvailable() const;
  bool IsLowDevice() const;

  // A finished video of the second network: the reward dispatch.
  void FallbackRewardedComplete();
  // The second network refused to show its rewarded video: the primary one stands in.
  void FallbackRewardedRefused();
  // Pays the handler of the stored reward type, if it is in the loaded scenes. Returns whether
  // a handler was found.
  bool DispatchReward();

  // ---- loading (the SDK's objects)
  void InitializeAdsSdk(const std::string& appId);
  eng::AdHandle RequestBanner(const std::string& id, eng::AdFormat size, eng::AdPosition position);
  eng::AdHandle RequestSmartBanner(const std::string& id, eng::AdFormat size, eng::AdPosition position);
  eng::AdHandle RequestRectBanner(const std::string& id, eng::AdFormat size, eng::AdPosition position);
  void requestInterstitial(const std::string& InterStitialId);
  void RequestRewardBasedVideo(const std::string& rewardedID);
  void RequestRewardVideoInter(const std::string& RInterId);
  void RequestAppOpenAd(const std::string& appopenid);
  void OnAppStateChanged(eng::AppState state);

  // The readiness guard: true when the operation may go ahead; otherwise schedules the
  // re-checks and returns false.
  bool ReadyGuard();
  // The connectivity loop's next check in `checktime` seconds (sooner if it was due sooner).
  void CheckInternet(float checktime);

  // The instance of this engine, created (surviving scene loads, with a second network beside
  // it) when there is none yet.
  static AdsManager& EnsureInstance(eng::Engine& engine);

  void OnCreate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Live routines of the service (for soak figures).
  int liveLoops() const { return int(internetLoop_) + int(startupLoop_); }

 private:
  eng::Routine GetRequest();
  eng::Routine InternetLoop();
  eng::Routine InitializeAdsAssets();
  eng::Routine Adsbreak();
  eng::Routine ShowInterAfterDelay();
  void StartUpIn(float seconds);
  void ReplaceTestIds();
  void HookBanner(const eng::AdHandle& banner, int slot);
  eng::AdHandle& BannerView(int slot);
  void WantBanner(int slot, bool wanted);
  // Asks again for an ad a network refused, after a growing wait (slots: the three banners,
  // then the interstitial).
  void RetryLater(int slot, const eng::AdHandle& ad);
  void Retry(int slot, const eng::AdHandle& ad);
  eng::Routine Retries();
  void LowerAppOpenCurtain();
  bool LetGoOf(eng::AdHandle& field, const std::weak_ptr<eng::PrimaryAd>& closed);
  void HandleUserEarnedReward(const eng::AdReward& reward);
  eng::PrimaryAdSdk& Sdk() const;
  class FallbackAds* Fallback() const;

  bool internetLoop_ = false, startupLoop_ = false;
  double nextInternetCheck_ = 0, nextStartup_ = 0;
  eng::AdHandle pendingRewardInter_, pendingAppOpen_;
  static constexpr int kInterstitialSlot = 3;
  struct PendingRetry {
    std::weak_ptr<eng::PrimaryAd> ad;
    double at = 0;  // real time; 0: none
    services::RetryBackoff wait;
  };
  PendingRetry retries_[4];
  bool bannerWanted_[3] = {false, false, false};  // a screen shows it
  bool appOpenCurtain_ = false;                   // the overlay went up for the app-open ad
};

ENG_RESET_WITH_ENGINE(AdsManager, Instance);
ENG_RESET_WITH_ENGINE(AdsManager, initializeOnce, true);
ENG_RESET_WITH_ENGINE(AdsManager, isLowEndDevice, false);
ENG_RESET_WITH_ENGINE(AdsManager, AsDKInitialized, false);
