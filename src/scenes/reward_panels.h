#pragma once
// The reward screens of the menu: the seven-day calendar, the spin wheel and the free-mission row,
// with their components wired to the menu they sit in.
#include <functional>
#include <vector>

#include "arsenal/persistable_so.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "rewards/daily_reward.h"
#include "rewards/my_time_reward_script.h"
#include "rewards/reward_menu.h"
#include "rewards/sw_manager.h"

namespace reward_panels {

// The menu as the rewards see it, for whichever menu the scene has: each operation is one call.
class RewardMenuLink : public eng::Component, public rewards::RewardMenu, public rewards::RewardLevels {
  ENG_COMPONENT(RewardMenuLink)
 public:
  std::function<void(int)> setSpinRemaining;
  std::function<void()> spinNotiCheck;
  std::function<void()> checkNewModeAdventure;
  std::function<void()> checkAdventureMode;
  std::function<void()> openLoadingMenu;
  std::function<void()> openFreeMissionList;
  std::function<void(int)> openDailyMission;
  std::function<void()> checkForDailyMission;

  void SetSpinRemaining(int spins) override { setSpinRemaining(spins); }
  void SpinNotiCheck() override { spinNotiCheck(); }
  void CheckNewModeAvailable_Adventure() override { checkNewModeAdventure(); }
  void Check_Adventure_Mode() override { checkAdventureMode(); }
  void OpenLoadingMenu() override { openLoadingMenu(); }
  void OpenFreeMissionList() override { openFreeMissionList(); }
  void OpenLevel_DailyMissionMenu(int level) override { openDailyMission(level); }
  void CheckForLevel_DailyMissionMenu() override { checkForDailyMission(); }
};

struct Hosts {
  eng::GameObject* canvas = nullptr;      // the calendar and the wheel open over it
  eng::GameObject* missionRow = nullptr;  // the free-mission row goes in here
  eng::Vec2 missionRowAnchor{1, 0.5f};    // where in it
  eng::Vec2 missionRowOffset{-30, -80};
  eng::GameObject* controller = nullptr;  // the menu's controller object (gets MyTimeRewardScript)
  eng::GameObject* adBreak = nullptr;     // the menu's ad-break panel; one of our own when none
  eng::Ref<rewards::RewardMenu> menu;
  eng::Ref<rewards::RewardLevels> levels;
  eng::Ref<PersistableSO> saver;
  eng::Ref<WeaponCustomizeHandler> skinScreen;  // the sniper skin screen a prize refreshes
  std::vector<eng::Ref<eng::Text>> coinTexts;   // the menu's coin displays
};

struct Built {
  DailyReward* dailyReward = nullptr;
  SWManager* wheel = nullptr;
  MyTimeRewardScript* timeReward = nullptr;
};

// Adds the calendar, the wheel and the free-mission row. Call it after the scene's saver has
// been created (it finishes a prize whose inventory files were cut short).
Built Build(eng::Engine& e, const Hosts& hosts);

}  // namespace reward_panels
