#pragma once
// The timed free reward: one free mission of the daily-mission series every 24 hours, on the
// menu's controller object. A row of day tiles shows the next mission; the claim control opens
// it when the wait is over, and a rewarded video skips the wait.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/device/device.h"
#include "platform/ui/ui.h"
#include "rewards/reward_menu.h"
#include "services/ads_manager.h"

class MyTimeRewardScript : public eng::Component {
  ENG_COMPONENT(MyTimeRewardScript)
 public:
  static inline std::int64_t nextFreeTurn = 24 * 3600;  // seconds between free rewards
  std::int64_t remainingTime = 0;                       // 100-ns ticks
  static constexpr const char* Reward_KEY = "TIME_REWARD_KEY";
  eng::DateTime timeStamp;  // the last claim, local time
  eng::Ref<eng::Button> ClaimButton;
  eng::Ref<eng::Button> ClaimVedioAdBtn;
  eng::Ref<eng::Text> RemainingTimeText;
  bool TimeRun = false;
  std::vector<eng::Ref<eng::GameObject>> Days;  // child 2 of each tile is its cover
  int CurrentDay = 0;
  eng::Ref<eng::GameObject> adBreak;
  static inline eng::Ref<MyTimeRewardScript> Instance;
  eng::Ref<AdsManager> adsManager;
  // The menu and the level selection beside this component on the controller object.
  eng::Ref<rewards::RewardMenu> menuHandler;
  eng::Ref<rewards::RewardLevels> levelsHandler;

  MyTimeRewardScript();
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;
  void VisitFields(eng::FieldVisitor& v) override;

  void ShowRewardStatus();
  void ActivateFreeReward();
  void ClickOnClaimReward();
  void ClickOnClaimAd();
  void AfterWatchingAd();
  void GiveReward();
  void AdBreak();
  void ShowAds();

  // "下次免费奖励: H:MM:SS" for a time left in 100-ns ticks; H counts every hour left.
  static std::string CountdownText(std::int64_t remainingTicks);
  static constexpr const char* kReady = "Reward Is Ready";

 private:
  eng::Routine FewSeconds(double time_T);
  // Local wall time now, in ticks; the part of a second below timeStamp's.
  static std::int64_t LocalTicksNow(std::int64_t* fraction);
  std::int64_t stampFraction_ = 0;
  void ShowClaim(bool claim);
};

ENG_RESET_WITH_ENGINE(MyTimeRewardScript, Instance);
ENG_RESET_WITH_ENGINE(MyTimeRewardScript, nextFreeTurn, 24 * 3600);
