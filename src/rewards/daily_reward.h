#pragma once
// The seven-day calendar of the menu. Once a calendar day, at the first menu of a run after the
// player has won a level, it opens on the next unclaimed day; the same check grants the day's
// spin of the wheel.
#include <vector>

#include "arsenal/persistable_so.h"
#include "arsenal/weapon_customize_handler.h"
#include "arsenal/weapons_data.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/ui/ui.h"
#include "rewards/reward_menu.h"

class DailyReward : public eng::Component {
  ENG_COMPONENT(DailyReward)
 public:
  std::vector<eng::Ref<eng::GameObject>> rewards;  // claim control of day d at d - 1
  std::vector<eng::Ref<eng::GameObject>> shine;    // tile of day d at d - 1
  eng::Ref<eng::GameObject> rewardsubPanel;
  eng::Ref<eng::GameObject> dailyrewardPanel;
  eng::Ref<eng::AudioSource> rewardsound;
  static inline eng::Ref<DailyReward> instance;  // the first created
  int dayy = 0;
  std::vector<eng::Ref<eng::Text>> coinss;
  eng::Ref<eng::GameObject> dailyspin;
  eng::Ref<eng::GameObject> dailyspinBtn;
  static inline bool gameStart = false;   // the check has run in this run of the app
  WeaponsData* sniperGunsData = nullptr;  // data asset: lives for the whole run
  eng::Ref<PersistableSO> saveDataBase;
  eng::Ref<WeaponCustomizeHandler> weaponCustomizeHandler;  // the skin screen, refreshed by a prize
  eng::Ref<eng::Text> gotReward;
  eng::Ref<rewards::RewardMenu> menuHandlerRef;

  DailyReward();
  void OnCreate() override;
  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void checkReward();
  void giveGift(int index);
  void claimReward(int day);
  void updateCoinText();
  void backRewardBtn();
  void onSubreward();
  void openSpinPanel();
  void closeSpinPanel();

  // Days in the calendar.
  static constexpr int kDays = 7;

 private:
  void GrantSpin();
};

ENG_RESET_WITH_ENGINE(DailyReward, instance);
ENG_RESET_WITH_ENGINE(DailyReward, gameStart, false);
