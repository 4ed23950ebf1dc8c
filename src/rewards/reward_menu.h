#pragma once
// What the reward screens need of the menu above them. The menu implements these; the rewards
// find them on the scene objects the builder names and hold them as eng::Ref.
namespace rewards {

// The menu's state machine.
class RewardMenu {
 public:
  virtual ~RewardMenu() = default;
  // MenuHandler.spinRemaining
  virtual void SetSpinRemaining(int spins) = 0;
  // Shows or hides the spin badge on the menu's spin button.
  virtual void SpinNotiCheck() = 0;
  // The wheel's Adventure prize: the menu re-checks that mode.
  virtual void CheckNewModeAvailable_Adventure() = 0;
  virtual void Check_Adventure_Mode() = 0;
  // Opens the loading menu (SelectedMenu(LoadingMenu)).
  virtual void OpenLoadingMenu() = 0;
  // Shows the free-mission list in place of every other panel.
  virtual void OpenFreeMissionList() = 0;
};

// The level selection's daily missions opened from the free reward.
class RewardLevels {
 public:
  virtual ~RewardLevels() = default;
  // Selects mission `level` (1-based) of the series and opens its loading panel.
  virtual void OpenLevel_DailyMissionMenu(int level) = 0;
  // Selects a mission when none is selected yet.
  virtual void CheckForLevel_DailyMissionMenu() = 0;
};

}  // namespace rewards
