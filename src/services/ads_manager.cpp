#include "services/ads_manager.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/sdk/ads_sim.h"

namespace {

const RewardHandler kHandlers[] = {
    {RewardType::Store_Coin_Reward, "MenuHandler", "RewardCoins"},
    {RewardType::Level_Complete_Reward, "GameCompleteManager", "RewardLevelComplete"},
    {RewardType::Gun_Reward, "Cut_Scene_Manager", "Get_Reward_Gun"},
    {RewardType::Skin_Reward, "Cut_Scene_Manager", "Get_Reward_Skin"},
    {RewardType::TimeReward, "MyTimeRewardScript", "AfterWatchingAd"},
};

eng::AdNetworkSim& Sdk(eng::Component& c) { return c.engine().Service<eng::AdNetworkSim>(); }

}  // namespace

const RewardHandler& HandlerOf(RewardType type) {
  for (auto& h : kHandlers)
    if (h.type == type) return h;
  throw eng::IndexOutOfRange("unknown reward type");
}

void AdsManager::OnCreate() {
  if (!Instance) {
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
  }
  // The SDK has one listener: a second ad service (placed in a scene by mistake) must neither
  // take it over nor clear it when its scene goes, or no video would pay again.
  if (Instance.get() != this) return;
  listening_ = true;
  eng::AdListener l;
  l.rewarded = [this](eng::AdNetwork, eng::AdFormat, double, const std::string&) {
    eng::CatchAllLogged("AdsManager", [&] { DispatchReward(); });
  };
  // Keep one full-screen ad of each kind loaded: a closed one is replaced.
  l.closed = [this](eng::AdNetwork n, eng::AdFormat f) {
    eng::CatchAllLogged("AdsManager", [&] { Sdk(*this).Load(f, n); });
  };
  Sdk(*this).SetListener(std::move(l));
}

void AdsManager::OnDestroy() {
  if (!listening_) return;
  eng::CatchAll([&] { Sdk(*this).SetListener({}); });
}

void AdsManager::ShowInterstitialAny() {
  eng::CatchAllLogged("ShowInterstitialAny", [&] {
    auto& sdk = Sdk(*this);
    if (sdk.Ready(eng::AdFormat::Interstitial))
      sdk.Show(eng::AdFormat::Interstitial);
    else
      sdk.Load(eng::AdFormat::Interstitial);
  });
}

void AdsManager::ShowRewardedVideoAny(RewardType reward) {
  rewardType = reward;
  eng::CatchAllLogged("ShowRewardedVideoAny", [&] {
    auto& sdk = Sdk(*this);
    if (sdk.Ready(eng::AdFormat::Rewarded))
      sdk.Show(eng::AdFormat::Rewarded);
    else
      sdk.Load(eng::AdFormat::Rewarded);
  });
}

void AdsManager::ShowBanner() {
  eng::CatchAllLogged("ShowBanner", [&] { Sdk(*this).Show(eng::AdFormat::Banner); });
}
void AdsManager::HideBanner() {
  eng::CatchAllLogged("HideBanner", [&] { Sdk(*this).Hide(eng::AdFormat::Banner); });
}
void AdsManager::ShowRectBanner() {
  eng::CatchAllLogged("ShowRectBanner", [&] { Sdk(*this).Show(eng::AdFormat::RectBanner); });
}
void AdsManager::HideRectBanner() {
  eng::CatchAllLogged("HideRectBanner", [&] { Sdk(*this).Hide(eng::AdFormat::RectBanner); });
}

bool AdsManager::DispatchReward() {
  const RewardHandler& h = HandlerOf(rewardType);
  eng::Component* target = engine().FindComponentByTypeName(h.component);
  if (!target) return false;
  return target->CallMethod(h.method);
}

AdsManager& AdsManager::EnsureInstance(eng::Engine& engine) {
  if (AdsManager* a = Instance.get(); a && &a->engine() == &engine) return *a;
  Instance = nullptr;
  eng::GameObject* obj = engine.CreateObject("AdsManager");
  auto* a = obj->AddComponent<AdsManager>();
  if (!Instance) {  // created inside a build scope: its hooks run later
    Instance = a;
    engine.DontDestroyOnLoad(obj);
  }
  return *a;
}
