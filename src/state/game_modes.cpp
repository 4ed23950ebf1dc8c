/*
 * Holds the per-mode tables and answers questions about them: which scene a level opens, which
 * mode is active, what is unlocked and how its events are named. Most functions find a mode's row
 * through Info() and then read or write the store under the keys in that row. Winning raises the
 * value under the completed key, and ModeOpen compares that same value to decide whether the next
 * mode opens. Scene lookups turn a level into a letter and the letter into a scene name, with the
 * menu as the answer for anything out of range.
 */
#include "state/game_modes.h"

#include <stdexcept>

#include "state/progress_store.h"

namespace scenes {

bool IsGameplay(std::string_view scene) {
  for (const char* s : kGameplay)
    if (scene == s) return true;
  return false;
}

// A letter without a case leaves the switch and gives the menu.
const char* FromCode(char code) {
  switch (code) {
    case 'D':
      return kJungleDay;
    case 'N':
      return kJungleNight;
    case 'S':
      return kJungleSnow;
    case 'E':
      return kJungleDesert;
    case 'X':
      return kSafariEscape;
  }
  return kMenu;
}

const char* MenuVariant() { return store::Get(keys::LowEndDevice, 0) == 1 ? kMenu1GB : kMenu; }

// Lookups answer with plain kMenu when they find no level; passing their result through here swaps
// in the low-end menu where needed. Other scene names come back unchanged.
std::string SceneToLoad(const std::string& lookedUp) { return lookedUp == kMenu ? MenuVariant() : lookedUp; }

}  // namespace scenes

namespace {

using namespace keys;

// Scene codes per level: D day, N night, S snow, E desert, X Safari Escape.
constexpr std::string_view kCampaignScenes = "DDDSESDNSESDDSESDSESDSESEDSEDE";
// One letter per level, the first for level 1. Adding levels means lengthening the string along
// with the count in kModes, since a level past its end opens the menu.
constexpr std::string_view kAdventureScenes = "DNSEDESEDSSEDEDSEDNS";
constexpr std::string_view kTrophyHuntScenes = "DSNEDSNEDSDSNED";
constexpr std::string_view kSafariScenes = "ESDNESDESENSDEN";
constexpr std::string_view kAnimalHuntScenes = "DSENEESNDSEDNSEDENSE";
constexpr std::string_view kSafariEscapeScenes = "XXXXXXXXXXXXXXX";
constexpr std::string_view kDailyMissionScenes = "DDENSED";

// Columns: mode, name, flag, level key, completed key, count, GameMode, modeType, Selected_Mode,
// event piece, scenes.
const std::array<ModeInfo, kModeCount> kModes = {{
    {Mode::Campaign, "Campaign", CampaignMode, LevelCampaign, LevelCompletedCampaign, 30, 0, 0, 0, "_Ca_",
     kCampaignScenes},
    {Mode::Adventure, "Adventure", AdventureMode, LevelAdventure, LevelCompletedAdventure, 20, 1, 2, 1,
     "_Ad_", kAdventureScenes},
    {Mode::TrophyHunt, "TrophyHunt", TrophyHuntMode, LevelTrophyHunt, LevelCompletedHunting, 15, 2, 4, 2,
     "_Hn_", kTrophyHuntScenes},
    {Mode::Safari, "Safari", SafariMode, LevelSafari, LevelCompletedSafari, 15, 3, 3, 3, "_Sa_",
     kSafariScenes},
    {Mode::AnimalHunt, "AnimalHunt", AnimalHuntMode, LevelAnimalHunt, LevelCompletedAnimalHunt, 20, 4, 1, 4,
     "_Ah_", kAnimalHuntScenes},
    {Mode::SafariEscape, "SafariEscape", SafariEscapeMode, LevelSafariEscape, LevelCompletedSafariEscape, 15,
     7, 5, 5, "_SaEs_", kSafariEscapeScenes},
    {Mode::DailyMission, "DailyMission", DailyMissionMode, LevelDailyMission, LevelCompletedDailyMission, 7,
     5, 6, 6, "Battle_", kDailyMissionScenes},
    // Opened from the timed reward: runs as DailyMission in the gameplay scene and on the result screen.
    {Mode::DailyMissionMenu, "DailyMissionMenu", DailyMissionModeMenu, LevelDailyMissionMenu,
     LevelCompletedDailyMissionMenu, 7, 5, 6, 7, "Daily_Mission_", kDailyMissionScenes},
}};

// These lookups have their own letters, apart from those in kModes, and the two can differ:
// Campaign level 2 is N (night) under Open_Scene but D (day) through SceneForLevel.
struct InSceneTable {
  InSceneLookup lookup;
  std::string_view codes;
};
constexpr InSceneTable kInSceneTables[] = {
    {InSceneLookup::Open_Scene, "DNDSESDNSESDDNE"},
    {InSceneLookup::Open_Adventure_Scene, "DNSEDNSEDN"},
    {InSceneLookup::Open_Hunting_Scene, "DSNEDSNEDS"},
    {InSceneLookup::Open_DailyMission_Scene, "DDENSED"},
};

const InSceneOpener kInSceneOpeners[] = {
    {Mode::Campaign, 30, InSceneLookup::Open_Scene},
    {Mode::Adventure, 10, InSceneLookup::Open_Adventure_Scene},
    {Mode::TrophyHunt, 10, InSceneLookup::Open_Hunting_Scene},
    {Mode::DailyMission, 7, InSceneLookup::Open_DailyMission_Scene},
    {Mode::DailyMissionMenu, 7, InSceneLookup::Open_DailyMission_Scene},
};

// Levels count from 1, the letters from 0: level 3 of "DDENSED" reads index 2, E, the desert.
// Levels 0 and 8 give the menu.
std::string Lookup(std::string_view codes, int level) {
  // Must come before the cast below, which would turn level 0 into a huge index.
  if (level < 1 || level > int(codes.size())) return scenes::kMenu;
  return scenes::FromCode(codes[std::size_t(level - 1)]);
}

}  // namespace

const std::array<ModeInfo, kModeCount>& AllModes() { return kModes; }
// Uses the enumerator's value as the index, so the rows of kModes must stand in the order of the
// Mode values; a row out of place would hand out another mode's keys.
const ModeInfo& Info(Mode m) { return kModes[std::size_t(m)]; }

std::optional<Mode> ModeByName(std::string_view name) {
  for (auto& m : kModes)
    if (name == m.name) return m.mode;
  return std::nullopt;
}

bool HandsItsOwnGun(Mode m) {
  return m == Mode::Safari || m == Mode::SafariEscape || m == Mode::DailyMission ||
         m == Mode::DailyMissionMenu;
}

std::string SceneForLevel(Mode m, int level) {
  // Returned for any level, even one outside the table, where the other modes would get the menu.
  if (m == Mode::SafariEscape) return scenes::kSafariEscape;
  return Lookup(Info(m).sceneCodes, level);
}

std::string InSceneScene(InSceneLookup lookup, int level) {
  for (auto& t : kInSceneTables)
    if (t.lookup == lookup) return Lookup(t.codes, level);
  return scenes::kMenu;
}

// Safari, AnimalHunt and SafariEscape have no entry, so asking for one of them throws; callers
// must ask only for modes that have an opener.
const InSceneOpener& InSceneOpenerOf(Mode m) {
  for (auto& o : kInSceneOpeners)
    if (o.mode == m) return o;
  throw std::out_of_range(std::string("no in-scene opener for ") + Info(m).name);
}

// If several flags are set, the order of `o` decides: the first match wins.
std::optional<Mode> FirstActiveMode(std::span<const Mode> o) {
  for (Mode m : o)
    if (store::Get(Info(m).flag, 0) == 1) return m;
  return std::nullopt;
}

// Clears the other modes' flags as well; a flag left at 1 could make FirstActiveMode pick the
// earlier mode.
void WriteModeFlags(Mode chosen) {
  for (auto& m : kModes) store::Set(m.flag, m.mode == chosen ? 1 : 0);
}

int CurrentLevel(Mode m, int fallback) { return store::Get(Info(m).levelKey, fallback); }
void SetCurrentLevel(Mode m, int level) { store::Set(Info(m).levelKey, level); }
int HighestUnlocked(Mode m, int fallback) { return store::Get(Info(m).completedKey, fallback); }

int UnlockAfterWin(Mode m, int i, int n) {
  const ModeInfo& info = Info(m);
  // Campaign has 30 levels: i = 5 with n = 5 stores and returns 6, while i = 3 with n = 5 stores
  // nothing and returns 3. At i = 30 the second test keeps the value from passing the last level.
  if (i >= n && i < info.levelCount) {
    ++i;
    store::Set(info.completedKey, i);
  }
  return i;
}

// Forms two chains: Campaign, Adventure, TrophyHunt, DailyMission; and AnimalHunt, SafariEscape,
// Safari. The head of each has no predecessor and is open from the start.
std::optional<Mode> OpensAfter(Mode m) {
  switch (m) {
    case Mode::Adventure:
      return Mode::Campaign;
    case Mode::TrophyHunt:
      return Mode::Adventure;
    case Mode::DailyMission:
      return Mode::TrophyHunt;
    case Mode::SafariEscape:
      return Mode::AnimalHunt;
    case Mode::Safari:
      return Mode::SafariEscape;
    default:
      return std::nullopt;
  }
}

bool ModeOpen(Mode m) {
  // Tested first because OpensAfter has no predecessor for this mode, which the next lines would
  // take as open.
  if (m == Mode::DailyMissionMenu) return false;  // reached only through the timed reward
  std::optional<Mode> before = OpensAfter(m);
  if (!before) return true;
  // The spin wheel's prize opens Adventure too.
  if (m == Mode::Adventure && store::Get(Spin_Adventure, 0) == 1) return true;
  // The key holds the highest unlocked level, not the number of wins, hence `>`: winning level 5
  // stores 6, and 6 > 5 opens the mode. A missing key reads as 0 and keeps it closed.
  return store::Get(Info(*before).completedKey, 0) > kWinsToOpen;
}

// Empty for a mode without a predecessor. That includes DailyMissionMenu, which ModeOpen reports
// as closed, so a closed mode can have no text.
std::string UnlockText(Mode m) {
  std::optional<Mode> before = OpensAfter(m);
  if (!before) return "";
  // Whole texts, so that the language file finds each one (the 5 is kWinsToOpen).
  static_assert(kWinsToOpen == 5, "the notices say 5");
  switch (*before) {
    case Mode::Campaign:
      return "Win 5 Campaign levels\n赢得5关战役即可解锁";
    case Mode::Adventure:
      return "Win 5 Adventure levels\n赢得5关冒险即可解锁";
    case Mode::TrophyHunt:
      return "Win 5 Trophy Hunt levels\n赢得5关战利品狩猎即可解锁";
    case Mode::AnimalHunt:
      return "Win 5 Animal Hunt levels\n赢得5关动物狩猎即可解锁";
    case Mode::SafariEscape:
      return "Win 5 Safari Escape levels\n赢得5关游猎逃脱即可解锁";
    default:
      return "";
  }
}

// Campaign level 3 gives "Lvl_3_Ca_Str". The two daily modes have their own forms and do not use
// eventPiece.
std::string LevelStartEvent(Mode m, int level) {
  const std::string n = std::to_string(level);
  switch (m) {
    case Mode::DailyMission:
      return "Battle_Strt_" + n;
    case Mode::DailyMissionMenu:
      return "Daily_Mission_str_" + n;
    default:
      return "Lvl_" + n + Info(m).eventPiece + "Str";
  }
}

std::string LevelWinEvent(Mode m, int level) {
  const std::string n = std::to_string(level);
  switch (m) {
    case Mode::DailyMission:
      return "Battle_Win_" + n;
    case Mode::DailyMissionMenu:
      // No underscore before the number, unlike the start event: level 3 gives
      // "Daily_Mission_Win3" but "Daily_Mission_str_3".
      return "Daily_Mission_Win" + n;
    default:
      return "Lvl_" + n + Info(m).eventPiece + "Win";
  }
}

// Takes no mode, so the name has the "Battle_" form whichever daily mode was played.
std::string DailyMissionFailEvent(int level) { return "Battle_Fail_" + std::to_string(level); }
