/*
 * Drives the second ad network by requests and callbacks. Each initialise, load or show request
 * hands the SDK this object as listener together with its life token, and the outcome comes back
 * through the On... methods. Those set the ready flags, choose what to load next and pass the end
 * or the refusal of a rewarded video on to AdsManager.
 */
#include "services/fallback_ads.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services/ads_manager.h"
#include "services/network.h"

FallbackAds* FallbackAds::Instance() {
  if (FallbackAds* f = _instance.get()) return f;
  eng::Engine* e = eng::Engine::CurrentOrNull();
  FallbackAds* found = e ? e->FindObjectOfType<FallbackAds>() : nullptr;
  // Only a component that was found is cached and kept across scene loads; a null result is
  // searched for again at the next call.
  if (found) {
    _instance = found;
    e->DontDestroyOnLoad(found->gameObject());
  }
  return found;
}

eng::SecondaryAdSdk& FallbackAds::Sdk() const { return eng::SecondaryAds(engine()); }

void FallbackAds::VisitFields(eng::FieldVisitor& v) {
  v.Visit("_InterAdUnitId", _InterAdUnitId);
  v.Visit("_RewardAdUnitId", _RewardAdUnitId);
  v.Visit("interReady", interReady);
  v.Visit("rewardReady", rewardReady);
}

// Loads nothing itself: both first loads wait for OnInitializationComplete, and after a failed
// start neither is requested.
void FallbackAds::InitializeAds(const std::string& gameId, bool testOrNot) {
  Sdk().InitializeSecondary(gameId, testOrNot, this, Life());
}

void FallbackAds::LoadInterstitialAd() {
  eng::Log::Debug("Loading Ad: " + _InterAdUnitId);
  Sdk().LoadSecondary(_InterAdUnitId, this, Life());
}

void FallbackAds::LoadRewardedAd() {
  eng::Log::Debug("Loading Ad: " + _RewardAdUnitId);
  Sdk().LoadSecondary(_RewardAdUnitId, this, Life());
}

void FallbackAds::ShowInterstitialAd() {
  // Offline the SDK is not asked at all, so no show callback follows and the ready flag keeps its
  // value.
  if (!services::InternetReachable()) return;
  eng::Log::Debug("Showing Ad: " + _InterAdUnitId);
  Sdk().ShowSecondary(_InterAdUnitId, this, Life());
}

void FallbackAds::ShowRewardedAd() {
  if (!services::InternetReachable()) return;
  eng::Log::Debug("Showing Ad: " + _RewardAdUnitId);
  Sdk().ShowSecondary(_RewardAdUnitId, this, Life());
}

void FallbackAds::OnInitializationComplete() {
  eng::Log::Debug("Varnix Ads initialization complete.");
  LoadInterstitialAd();
  LoadRewardedAd();
}

void FallbackAds::OnInitializationFailed(eng::SecondaryInitError error, const std::string& message) {
  eng::Log::Debug(std::string("Varnix Ads Initialization Failed: ") + eng::ErrorName(error) + " - " +
                  message);
}

void FallbackAds::OnFallbackAdLoaded(const std::string& adUnitId) {
  // Without this test an empty id would match a unit whose configured id is empty too, and mark it
  // ready.
  if (adUnitId.empty()) return;
  if (adUnitId == _InterAdUnitId) {
    interReady = true;
    // After the start the rewarded unit is therefore requested twice: once directly and once when
    // the interstitial arrives.
    LoadRewardedAd();
  } else if (adUnitId == _RewardAdUnitId) {
    rewardReady = true;
  }
}

void FallbackAds::OnFallbackAdFailedToLoad(const std::string& adUnitId, eng::SecondaryLoadError error,
                                           const std::string& message) {
  // Neither ready flag changes here and no new load is requested.
  eng::Log::Debug("Error loading Ad Unit: " + adUnitId + " - " + eng::ErrorName(error) + " - " + message);
}

void FallbackAds::OnFallbackAdShowFailure(const std::string& adUnitId, eng::SecondaryShowError error,
                                          const std::string& message) {
  eng::Log::Debug("Error showing Ad Unit " + adUnitId + ": " + eng::ErrorName(error) + " - " + message);
  // Refused while another advert is on screen: the unit is still loaded.
  if (error == eng::SecondaryShowError::AlreadyShowing) return;
  // A unit that cannot be shown is not ready: left set, the ad service would keep choosing it
  // over the primary network and no video would ever show again.
  if (adUnitId == _InterAdUnitId) interReady = false;
  if (adUnitId == _RewardAdUnitId) {
    rewardReady = false;
    // The player pressed for a video: the primary network's shows instead.
    if (AdsManager* ads = AdsManager::Instance.get()) ads->FallbackRewardedRefused();
  }
}

void FallbackAds::OnFallbackAdShowComplete(const std::string& adUnitId, eng::SecondaryShowState state) {
  // Both conditions are needed for the reward: a rewarded video that ended in another state, or a
  // finished interstitial, earns nothing.
  if (state == eng::SecondaryShowState::Completed && adUnitId == _RewardAdUnitId)
    if (AdsManager* ads = AdsManager::Instance.get()) ads->FallbackRewardedComplete();
  // Runs after either unit and in whatever state the show ended; the rewarded unit follows once
  // this load succeeds.
  LoadInterstitialAd();
}
