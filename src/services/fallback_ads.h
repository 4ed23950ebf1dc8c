#pragma once
// The second advertising network. The ad service starts it on devices that are not low-end,
// asks whether its interstitial or rewarded video is ready and has it show one; a rewarded
// video watched to the end goes back to the ad service's reward dispatch.
//
// Load chain: after the start both units load; each time the interstitial loads, the rewarded
// unit loads again; each finished show reloads the interstitial. A load failure stops the
// chain until the next finished show.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/sdk/ad_sdk.h"

class FallbackAds : public eng::Component,
                    public eng::ISecondaryInitListener,
                    public eng::ISecondaryLoadListener,
                    public eng::ISecondaryShowListener {
  ENG_COMPONENT(FallbackAds)
 public:
  static inline eng::Ref<FallbackAds> _instance;
  std::string _InterAdUnitId = "Interstitial_Android";
  std::string _RewardAdUnitId = "Rewarded_Android";
  bool interReady = false;
  bool rewardReady = false;

  // The one in the loaded scenes, found and kept (surviving scene loads) on first use.
  static FallbackAds* Instance();

  void InitializeAds(const std::string& gameId, bool testOrNot);
  void LoadInterstitialAd();
  void LoadRewardedAd();
  // Only while the device reaches the internet by carrier data or local network.
  void ShowInterstitialAd();
  void ShowRewardedAd();

  void OnInitializationComplete() override;
  void OnInitializationFailed(eng::SecondaryInitError error, const std::string& message) override;
  void OnFallbackAdLoaded(const std::string& adUnitId) override;
  void OnFallbackAdFailedToLoad(const std::string& adUnitId, eng::SecondaryLoadError error,
                                const std::string& message) override;
  void OnFallbackAdShowFailure(const std::string& adUnitId, eng::SecondaryShowError error,
                               const std::string& message) override;
  void OnFallbackAdShowStart(const std::string& adUnitId) override {}
  void OnFallbackAdShowClick(const std::string& adUnitId) override {}
  void OnFallbackAdShowComplete(const std::string& adUnitId, eng::SecondaryShowState state) override;

  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::SecondaryAdSdk& Sdk() const;
};

ENG_RESET_WITH_ENGINE(FallbackAds, _instance);
