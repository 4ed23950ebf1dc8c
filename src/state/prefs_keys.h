#pragma once
// Every preference key the game reads or writes, with its value type. The names, types and
// value conventions are the players' saved progress: never rename or renumber one.
//
// Flags are 0/1 (1 = yes) and read 0 when never written. Level numbers are 1-based.
#include <string_view>

#include "services/service_keys.h"

namespace keys {

template <class T>
struct Key {
  const char* name;
  // A milestone: the commit that carries a change to it is synced through to the disk, so that
  // a power cut right after cannot take back a won level or coins paid or spent.
  bool milestone = false;
  constexpr operator std::string_view() const { return name; }
};
struct IntTag {};
struct FloatTag {};
struct StringTag {};
using IntKey = Key<IntTag>;
using FloatKey = Key<FloatTag>;
using StringKey = Key<StringTag>;

// ---- mode and level hand-over (level selection -> gameplay scene -> result screen)
inline constexpr IntKey CampaignMode{"CampaignMode"};
inline constexpr IntKey AdventureMode{"AdventureMode"};
inline constexpr IntKey TrophyHuntMode{"TrophyHuntMode"};
inline constexpr IntKey SafariMode{"SafariMode"};
inline constexpr IntKey AnimalHuntMode{"AnimalHuntMode"};
inline constexpr IntKey SafariEscapeMode{"SafariEscapeMode"};
inline constexpr IntKey DailyMissionMode{"DailyMissionMode"};
inline constexpr IntKey DailyMissionModeMenu{"DailyMissionModeMenu"};

inline constexpr IntKey LevelCampaign{"LevelCampaign"};
inline constexpr IntKey LevelAdventure{"LevelAdventure"};
inline constexpr IntKey LevelTrophyHunt{"LevelTrophyHunt"};
inline constexpr IntKey LevelSafari{"LevelSafari"};
inline constexpr IntKey LevelAnimalHunt{"LevelAnimalHunt"};
inline constexpr IntKey LevelSafariEscape{"LevelSafariEscape"};
inline constexpr IntKey LevelDailyMission{"LevelDailyMission"};
inline constexpr IntKey LevelDailyMissionMenu{"LevelDailyMissionMenu"};

// Name of the gameplay scene the menu's loading panel opens.
inline constexpr StringKey Load_Scene{"Load_Scene"};

// ---- progress: highest unlocked level per mode
inline constexpr IntKey LevelCompletedCampaign{"LevelCompletedCampaign", true};
inline constexpr IntKey LevelCompletedAdventure{"LevelCompletedAdventure", true};
inline constexpr IntKey LevelCompletedHunting{"LevelCompletedHunting", true};
inline constexpr IntKey LevelCompletedSafari{"LevelCompletedSafari", true};
inline constexpr IntKey LevelCompletedAnimalHunt{"LevelCompletedAnimalHunt", true};
inline constexpr IntKey LevelCompletedSafariEscape{"LevelCompletedSafariEscape", true};
inline constexpr IntKey LevelCompletedDailyMission{"LevelCompletedDailyMission", true};
inline constexpr IntKey LevelCompletedDailyMissionMenu{"LevelCompletedDailyMissionMenu", true};

// ---- gameplay hand-over
// 0-5 other guns, 6-11 sniper rifles (inventory index + 6), 12 Safari gun, 13 daily-mission gun.
inline constexpr IntKey Gun{"Gun"};
// Target count of the level just played; the result screen pays from it.
inline constexpr IntKey DinoCount{"DinoCount"};

// ---- economy
inline constexpr IntKey Coins{"Coins", true};
// A coin purchase paid but not yet in the inventory files: "inventory:gun:skin" (skin -1 for the
// gun itself); empty when none. Written in the coins' synced commit, finished at the next
// inventory load.
inline constexpr StringKey PendingPurchase{"Primeval_PendingPurchase"};

// ---- settings and device
inline constexpr IntKey Sound{"Sound"};
inline constexpr IntKey Music{"Music"};
inline constexpr IntKey Vibration{"Vibration"};
inline constexpr FloatKey Volume{"Volume"};
inline constexpr IntKey LowEndDevice{"LowEndDevice"};

// ---- first-run and menu flags
inline constexpr IntKey OnBoarded{"OnBoarded"};
inline constexpr IntKey OneTimeMainMenuFlow{"OneTimeMainMenuFlow"};
inline constexpr IntKey NewModeAchieved_Adventure{"NewModeAchieved_Adventure"};
inline constexpr IntKey NewModeAchieved_Survival{"NewModeAchieved_Survival"};
inline constexpr IntKey NewModeAchieved_Safari{"NewModeAchieved_Safari"};
inline constexpr IntKey NewModeAchieved_SafariEscape{"NewModeAchieved_SafariEscape"};
inline constexpr IntKey NewModeAchieved_DailyMission{"NewModeAchieved_DailyMission"};
inline constexpr IntKey Spin_Adventure{"Spin_Adventure"};

// ---- rewards
inline constexpr IntKey ShowReward{"ShowReward"};
// Packed 64-bit date-time value written in decimal; tested with HasKey first.
inline constexpr StringKey PlayDate{"PlayDate"};
inline constexpr IntKey LastTaken{"LastTaken"};
inline constexpr IntKey DayRewardTaken{"DayRewardTaken"};
inline constexpr IntKey DaySpinTaken{"DaySpinTaken"};
inline constexpr IntKey SpinAvailable{"SpinAvailable"};
inline constexpr IntKey First_Ele{"First_Ele"};
inline constexpr IntKey Second_Ele{"Second_Ele"};
inline constexpr IntKey Third_Ele{"Third_Ele"};
inline constexpr IntKey Fourth_Ele{"Fourth_Ele"};
inline constexpr IntKey Fifth_Ele{"Fifth_Ele"};
inline constexpr IntKey Sixth_Ele{"Sixth_Ele"};
// Local time of the last timed-reward claim as text; its reader passes the current time as fallback.
inline constexpr StringKey TIME_REWARD_KEY{"TIME_REWARD_KEY"};
inline constexpr IntKey FirstFreeReward{"FirstFreeReward"};
inline constexpr IntKey CurrentDay{"CurrentDay"};

// ---- remote configuration
inline constexpr IntKey AdOnRestart{services::kAdOnRestartKey};

// ---- our own player settings (desktop and accessibility); never keys the stored progress
// above depends on. Defaults leave the game as it plays without them.
// Look speed multiplier, 1.0 = default (about 0.1 degree per pixel of mouse motion).
inline constexpr FloatKey LookSensitivity{"Primeval_LookSensitivity"};
inline constexpr IntKey InvertY{"Primeval_InvertY"};              // 1 = mouse/stick up looks down
inline constexpr IntKey LeftHanded{"Primeval_LeftHanded"};        // 1 = on-screen HUD mirrored
inline constexpr IntKey FrameRateCap{"Primeval_FrameRateCap"};    // frames per second, 0 = none
inline constexpr IntKey Fullscreen{"Primeval_Fullscreen"};        // 1 = fullscreen window
inline constexpr IntKey TouchControls{"Primeval_TouchControls"};  // 1 = on-screen controls for mouse players
inline constexpr StringKey GraphicsQuality{"Primeval_Quality"};  // "low", "medium", "high"; unset until measured
// The language texts are shown in: "zh" (as written) or "en"; chosen at the first start from the
// desktop's locale.
inline constexpr StringKey Language{"Primeval_Language"};
inline constexpr IntKey TextSize{"Primeval_TextSize"};      // percent of the written size, 100 = as written
inline constexpr IntKey Captions{"Primeval_Captions"};      // 1 = captions for the sounds that matter
inline constexpr IntKey ColourBlind{"Primeval_ColourBlind"};  // 1 = health and blip colours safe for colour blindness
inline constexpr IntKey ShareUsageData{services::kShareUsageDataKey};  // 0 = no analytics, no local log
inline constexpr float kLookSensitivityFallback = 1.0f;
// "Primeval_PendingInventory_<i>" (string): a copy of inventory file i, written in the same
// transaction as a prize's keys and emptied once the files are written (rewards/prize_commit.h).
inline constexpr IntKey ControlsSeen{"Primeval_ControlsSeen"};  // 1 = the controls overlay was shown once
// The gun last taken into a hunt from a weapon screen (the value "Gun" had on HUNT): the next
// visit opens on its screen, as the levels and the result screen change "Gun" in between.
inline constexpr IntKey LastHuntGun{"Primeval_LastHuntGun"};
// 1 = the timed free reward chose a mission ("LevelDailyMissionMenu") that is not won yet: the
// free-mission list keeps it open until then.
inline constexpr IntKey FreeMissionWaiting{"Primeval_FreeMissionWaiting"};

// Remapped controls, one key per action: inputs separated by commas ("Key:W,Pad:DPadUp"); an
// absent key means the action's defaults. controls/bindings.cpp lists the actions.
inline constexpr StringKey BindFire{"Primeval_Bind_Fire"};
inline constexpr StringKey BindScope{"Primeval_Bind_Scope"};
inline constexpr StringKey BindJump{"Primeval_Bind_Jump"};
inline constexpr StringKey BindRun{"Primeval_Bind_Run"};
inline constexpr StringKey BindPause{"Primeval_Bind_Pause"};
inline constexpr StringKey BindForward{"Primeval_Bind_Forward"};
inline constexpr StringKey BindBack{"Primeval_Bind_Back"};
inline constexpr StringKey BindLeft{"Primeval_Bind_Left"};
inline constexpr StringKey BindRight{"Primeval_Bind_Right"};
inline constexpr StringKey BindZoomIn{"Primeval_Bind_ZoomIn"};
inline constexpr StringKey BindZoomOut{"Primeval_Bind_ZoomOut"};
inline constexpr StringKey BindControls{"Primeval_Bind_Controls"};

// ---- fallbacks that differ between readers
// Current-level keys: the menu reads 0 (none chosen yet), the gameplay controller and the
// result screen read 1.
inline constexpr int kLevelFallbackMenu = 0;
inline constexpr int kLevelFallbackGameplay = 1;
// The level set-up reads the current level with 0, so an unset key activates nothing.
inline constexpr int kLevelFallbackSetup = 0;
// Highest-unlocked keys: the menu reads 0 (it creates them with 1 first), the gameplay controller 1.
inline constexpr int kCompletedFallbackMenu = 0;
inline constexpr int kCompletedFallbackGameplay = 1;
inline constexpr float kVolumeFallback = 1.0f;

}  // namespace keys
