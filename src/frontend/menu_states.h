#pragma once
// The menu's states and its choice of mode. The values are fixed: buttons store them.
#include <cstdint>

#include "state/game_modes.h"

enum class Selected_Menu : std::int32_t {
  MainMenu = 0,
  ModeMenu = 1,
  SettingMenu = 2,
  QuitMenu = 3,
  LoadingMenu = 4,
  WeaponSelectionSniper = 5,
  WeaponSelectionOther = 6,
  LevelSelectionCompaign = 7,
  LevelSelectionAdventure = 8,
  StoreMenu = 9,
  RateUs = 10,
  MoreGames = 11,
  LevelSelectionTrophyHunt = 12,
  NewModeOpen_Survival = 13,
  NewModeOpen_Adventure = 14,
  NewModeOpen_Safari = 15,
  NewModeOpen_SafariEscape = 16,
  newModeOpen_DailyMission = 17,
  newModeOpen_DailyMissionMenu = 18,
  CustomizePanelSniper = 19,
  CustomizePanelOtherGun = 20,
  LevelSelectionSafari = 21,
  levelSelectionAnimalHunt = 22,
  levelSelectionSafariEscape = 23,
  levelSelectionDailyMissions = 24,
  levelSelectionDailyMissionsMenu = 25,
};
inline constexpr int kSelectedMenuCount = 26;

// The menu's numbering of the modes (ModeInfo::selectedMode); Nothing = no mode chosen.
enum class Selected_Mode : std::int32_t {
  Campaign = 0,
  Adventure = 1,
  TrophyHunt = 2,
  Safari = 3,
  AnimalHunt = 4,
  SafariEscape = 5,
  DailyMission = 6,
  DailyMissionMenu = 7,
  Nothing = 8,
};

Selected_Mode SelectedModeOf(Mode m);
// The mode of a menu mode value; nothing for Nothing.
std::optional<Mode> ModeOfSelected(Selected_Mode m);
