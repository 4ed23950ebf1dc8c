/*
 * Keeps one constant row per mode, so the menu's screens can handle each list through the same
 * code. MenuInfo uses the mode's numeric value as the row number, so the rows must stand in the
 * order of the Mode enum. A mode without a lock carries three matching blanks: a null lock name,
 * popup state -1 and a key whose name is null. Check the lock name before using that key, because
 * turning a null name into a string_view is undefined.
 */
#include "state/menu_modes.h"

namespace {

// Columns: mode, piece, check, set mode, scene, next, step, first-run pick, list state, lock
// name, popup state, once-key. List and popup states are the menu's Selected_Menu values.
const std::array<MenuModeInfo, kModeCount> kMenuModes = {{
    {Mode::Campaign, "Campaign", "Campaign", "Set_Campaign_Mode", "Set_Scene", "Set_Campaign_btnNext",
     0.0355f, true, 7, nullptr, -1, keys::IntKey{nullptr}},
    {Mode::Adventure, "Adventure", "Adventure", "Set_Adventure_Mode", "Set_Adventure_Scene",
     "Set_Adventure_btnNext", 0.055f, true, 8, "Adventure", 14, keys::NewModeAchieved_Adventure},
    {Mode::TrophyHunt, "TrophyHunt", "Survival", "Set_TrophyHunt_Mode", "Set_TrophyHunt_Scene",
     "Set_TrophyHunt_btnNext", 0.08f, false, 12, "Survival", 13, keys::NewModeAchieved_Survival},
    {Mode::Safari, "Safari", "Safari", "Set_Safari_Mode", "Set_Safari_Scene", "Set_Safari_btnNext", 0.08f,
     false, 21, "Safari", 15, keys::NewModeAchieved_Safari},
    {Mode::AnimalHunt, "AnimalHunt", "AnimalHunt", "Set_AnimalHunt_Mode", "Set_AnimalHunt_Scene",
     "Set_AnimalHunt_btnNext", 0.055f, true, 22, nullptr, -1, keys::IntKey{nullptr}},
    {Mode::SafariEscape, "SafariEscape", "SafariEscape", "Set_SafariEscape_Mode", "Set_SafariEscape_Scene",
     "Set_SafariEscape_btnNext", 0.08f, true, 23, "SafariEscape", 16, keys::NewModeAchieved_SafariEscape},
    {Mode::DailyMission, "DailyMission", "DailyMission", "Set_DailyMission_Mode", "Set_DailyMission_Scene",
     nullptr, 0.08f, false, 24, "DailyMission", 17, keys::NewModeAchieved_DailyMission},
    {Mode::DailyMissionMenu, "DailyMissionMenu", "DailyMissionMenu", "Set_DailyMission_ModeMenu",
     "Set_DailyMission_SceneMenu", nullptr, 0.08f, false, 25, nullptr, -1, keys::IntKey{nullptr}},
}};

}  // namespace

const std::array<MenuModeInfo, kModeCount>& MenuModes() { return kMenuModes; }
// Nothing checks the range, so m must be below kModeCount. A row out of place would silently hand
// one mode another mode's names and states.
const MenuModeInfo& MenuInfo(Mode m) { return kMenuModes[std::size_t(m)]; }
