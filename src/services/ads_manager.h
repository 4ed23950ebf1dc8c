#pragma once
// The ad service as the screens see it: one object for the whole run of the app, reached
// through AdsManager::Instance, with six requests. None returns a result or reports failure.
//
// Every caller first tests the network (services::InternetReachable) and does nothing when
// offline; the requests themselves do not test it.
//
// Rewarded videos: ShowRewardedVideoAny stores the reward type at once, so only the last
// requester can be paid. When a video has been watched to the end, the handler of the stored
// type is looked up among the components of the loaded scenes by type name and its method
// is called by name (the handler components expose it); absent, nothing is paid.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace eng {
class Engine;
}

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
  // The singleton; reads as null once its object is gone.
  static inline eng::Ref<AdsManager> Instance;

  // The type of the most recent rewarded request.
  RewardType rewardType = RewardType::Store_Coin_Reward;

  // An interstitial now if one is ready; otherwise a new one starts loading.
  void ShowInterstitialAny();
  // Stores `reward`, then shows a rewarded video if one is ready; otherwise one starts loading.
  void ShowRewardedVideoAny(RewardType reward);
  void ShowBanner();
  void HideBanner();
  void ShowRectBanner();
  void HideRectBanner();

  // Pays the handler of the stored reward type, if it is in the loaded scenes. Returns whether
  // a handler was found.
  bool DispatchReward();

  // The instance of this engine, created (surviving scene loads) when there is none yet.
  static AdsManager& EnsureInstance(eng::Engine& engine);

  void OnCreate() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override { v.Visit("rewardType", rewardType); }

 private:
  bool listening_ = false;  // this instance installed the SDK listener
};
