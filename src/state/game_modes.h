#pragma once
// The eight game modes and everything per mode that several screens need: flags, level keys,
// level counts, the scene each level is played in, event name pieces and the numbering each
// screen's own enumeration gives the mode. Defined once here; screens read it from here.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "state/prefs_keys.h"

enum class Mode {
  Campaign,
  Adventure,
  TrophyHunt,
  Safari,
  AnimalHunt,
  SafariEscape,
  DailyMission,
  DailyMissionMenu
};
inline constexpr int kModeCount = 8;

// ---- scenes
namespace scenes {
inline constexpr const char* kJungleDay = "jungle day";
inline constexpr const char* kJungleSnow = "jungle snow";
inline constexpr const char* kJungleDesert = "jungle desert";
inline constexpr const char* kJungleNight = "jungle night";
inline constexpr const char* kSafariEscape = "Safari Escape";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kMenu1GB = "Menu 1GB";
inline constexpr const char* kGameComplete = "GameCompleteScene";

inline constexpr int kSplashIndex = 0;
inline constexpr int kMenuIndex = 1;
inline constexpr int kMenu1GBIndex = 2;
inline constexpr int kJungleDayIndex = 3;
inline constexpr int kJungleSnowIndex = 4;
inline constexpr int kJungleDesertIndex = 5;
inline constexpr int kJungleNightIndex = 6;
inline constexpr int kSafariEscapeIndex = 7;
inline constexpr int kGameCompleteIndex = 8;

// The five gameplay scenes, in build order.
inline constexpr std::array<const char*, 5> kGameplay = {kJungleDay, kJungleSnow, kJungleDesert, kJungleNight,
                                                         kSafariEscape};
bool IsGameplay(std::string_view scene);
// Scene name of a one-letter code: D day, N night, S snow, E desert, X Safari Escape.
const char* FromCode(char code);
// "Menu 1GB" on a low-end device ("LowEndDevice" = 1), else "Menu".
const char* MenuVariant();
// The scene to load for a lookup's answer: its "Menu" (a level out of range) is a way back to the
// menu like any other, so a low-end device gets "Menu 1GB".
std::string SceneToLoad(const std::string& lookedUp);
}  // namespace scenes

struct ModeInfo {
  Mode mode;
  const char* name;             // for logs and content files: "Campaign", "TrophyHunt", ...
  keys::IntKey flag;            // 1 = the level being played belongs to this mode
  keys::IntKey levelKey;        // current level
  keys::IntKey completedKey;    // highest unlocked level
  int levelCount;               // also the largest value a win writes to completedKey
  int gameMode;                 // GameManagerScript.GameMode while this mode runs
  int modeType;                 // GameCompleteManager.modeType
  int selectedMode;             // MenuHandler.Selected_Mode
  const char* eventPiece;       // "_Ca_", ... ; "Battle_" / "Daily_Mission_" for the daily missions
  std::string_view sceneCodes;  // scene of level 1, 2, ... (codes of scenes::FromCode)
};

const std::array<ModeInfo, kModeCount>& AllModes();
const ModeInfo& Info(Mode m);
// By ModeInfo::name; nothing when unknown.
std::optional<Mode> ModeByName(std::string_view name);
// The modes that hand their own gun whatever the weapon screen shows: the jeep's in both
// Safari modes, the mission's in both daily-mission modes. Nothing there offers another.
bool HandsItsOwnGun(Mode m);
// What the weapon screen says in those modes.
inline constexpr const char* kOwnGunNote = "SAFARI HUNTS WITH THE JEEP'S GUN  狩猎之旅使用吉普车上的枪";

// Scene of a level as the level selection and the result screen choose it; "Menu" outside
// 1..levelCount. Safari Escape levels are always played
// in "Safari Escape".
std::string SceneForLevel(Mode m, int level);

// The in-scene level change of the gameplay scene has its own, shorter lookups.
enum class InSceneLookup { Open_Scene, Open_Adventure_Scene, Open_Hunting_Scene, Open_DailyMission_Scene };
// "Menu" outside the lookup's range.
std::string InSceneScene(InSceneLookup lookup, int level);

// The in-scene level openers: mode, accepted bound and lookup.
struct InSceneOpener {
  Mode mode;
  int maxLevel;  // levelNo <= maxLevel opens the level
  InSceneLookup lookup;
};
const InSceneOpener& InSceneOpenerOf(Mode m);  // throws for modes without one

// ---- mode flags
// Test orders of the screens that read the flags. The level selection keeps exactly one flag
// at 1, so the order only matters for a store edited by hand.
namespace order {
// Gameplay controller at scene start.
inline constexpr std::array<Mode, 8> kGameplayStart = {
    Mode::Campaign,   Mode::Adventure,    Mode::TrophyHunt,       Mode::Safari,
    Mode::AnimalHunt, Mode::DailyMission, Mode::DailyMissionMenu, Mode::SafariEscape};
// Gameplay controller's unlock on a win (also the declaration order of the modes).
inline constexpr std::array<Mode, 8> kUnlock = {Mode::Campaign,     Mode::Adventure,       Mode::TrophyHunt,
                                                Mode::Safari,       Mode::AnimalHunt,      Mode::SafariEscape,
                                                Mode::DailyMission, Mode::DailyMissionMenu};
// Level set-up.
inline constexpr std::array<Mode, 8> kLevelSetup = {
    Mode::Campaign,   Mode::Adventure, Mode::DailyMission, Mode::DailyMissionMenu,
    Mode::TrophyHunt, Mode::Safari,    Mode::AnimalHunt,   Mode::SafariEscape};
// Gameplay controller's in-scene Next (Animal Hunt and Safari Escape have no opener there).
inline constexpr std::array<Mode, 6> kInSceneNext = {Mode::Adventure,    Mode::Campaign,
                                                     Mode::TrophyHunt,   Mode::Safari,
                                                     Mode::DailyMission, Mode::DailyMissionMenu};
// Result screen's win event.
inline constexpr std::array<Mode, 8> kResultWinEvent = {
    Mode::Campaign,   Mode::AnimalHunt, Mode::Adventure,    Mode::SafariEscape,
    Mode::TrophyHunt, Mode::Safari,     Mode::DailyMission, Mode::DailyMissionMenu};
// Result screen's Next and Restart.
inline constexpr std::array<Mode, 8> kResultNextRestart = {
    Mode::Adventure,  Mode::Campaign,     Mode::TrophyHunt,   Mode::Safari,
    Mode::AnimalHunt, Mode::SafariEscape, Mode::DailyMission, Mode::DailyMissionMenu};
}  // namespace order

// First mode of `order` whose flag reads 1.
std::optional<Mode> FirstActiveMode(std::span<const Mode> order);
template <std::size_t N>
std::optional<Mode> FirstActiveMode(const std::array<Mode, N>& o) {
  return FirstActiveMode(std::span<const Mode>(o.data(), N));
}
// The level selection's write: the chosen mode's flag 1, the seven others 0.
void WriteModeFlags(Mode chosen);

// ---- levels and progress
// Current level of a mode ("Level..." key) and highest unlocked level ("LevelCompleted..." key).
int CurrentLevel(Mode m, int fallback);
void SetCurrentLevel(Mode m, int level);
int HighestUnlocked(Mode m, int fallback);
// The unlock rule of a win: with the current level i and the highest unlocked n, only when
// i >= n and i < levelCount is i + 1 written. Returns the level now current (i or i + 1).
int UnlockAfterWin(Mode m, int i, int n);
// Whether a mode is open in the menu (Campaign and Animal Hunt always are).
bool ModeOpen(Mode m);
// The unlock rule: a locked mode opens once this many levels of the mode before it are won
// (its highest unlocked level is past it). Campaign and Animal Hunt are open from the start.
inline constexpr int kWinsToOpen = 5;
// The mode whose wins open `m`; nothing for a mode that is always open (or never, by wins).
std::optional<Mode> OpensAfter(Mode m);
// How a locked mode opens, as its locked notice says it: "Win 5 Campaign levels\n赢得5关战役即可解锁";
// empty for a mode that has no such rule.
std::string UnlockText(Mode m);

// ---- analytics event names
// "Lvl_" + i + "_Ca_Str" ...; "Battle_Strt_" + i; "Daily_Mission_str_" + i.
std::string LevelStartEvent(Mode m, int level);
// "Lvl_" + n + "_Ca_Win" ...; "Battle_Win_" + n; "Daily_Mission_Win" + n (no separator).
std::string LevelWinEvent(Mode m, int level);
// "Battle_Fail_" + n (only the Daily Mission logs a failure event).
std::string DailyMissionFailEvent(int level);
