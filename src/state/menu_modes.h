#pragma once
// Per mode, what the menu's screens need beyond ModeInfo: the names of each list's operations,
// its auto-scroll step, the first-run pick, the menu states of its list and of its new-mode
// popup, and the key that remembers the popup was shown. One table for every family.
#include <array>
#include <optional>

#include "state/game_modes.h"

struct MenuModeInfo {
  Mode mode;
  const char* piece;        // OpenLevel_<piece>, Scroll_Down_<piece>, ...
  const char* checkName;    // CheckForLevel_<checkName>
  const char* setModeName;  // Set_..._Mode
  const char* sceneName;    // Set_..._Scene
  const char* btnNextName;  // Set_..._btnNext; nullptr when the list has none
  float autoScrollStep;     // normalised width per level for the once-per-visit scroll
  bool firstRunPick;        // entering the list before onboarding picks level 1
  int levelSelectionState;  // Selected_Menu of the list
  // Lockable modes only: Check_<lockName>_Mode / CheckNewModeAvailable_<lockName>, the popup
  // state and the key that says the popup has been shown.
  const char* lockName;
  int popupState;
  keys::IntKey newModeKey;
};

const std::array<MenuModeInfo, kModeCount>& MenuModes();
const MenuModeInfo& MenuInfo(Mode m);
// The lockable modes in the order the menu start tests them: Trophy Hunt first (the only
// one tested on a low-end device), then Adventure, Safari, Safari Escape, Daily Mission.
inline constexpr std::array<Mode, 5> kNewModeCheckOrder = {Mode::TrophyHunt, Mode::Adventure, Mode::Safari,
                                                           Mode::SafariEscape, Mode::DailyMission};
