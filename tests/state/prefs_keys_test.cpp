// Every preference key's stored name and type, pinned: the names and types are the players'
// saved progress, so a rename or a type change anywhere in prefs_keys.h must fail here.
#include "state/prefs_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Checks a hand-written table of preference keys against the constants in the keys namespace, in
// two directions. PIN builds each row from a constant's live name and type plus the literals they
// must equal, and PinnedKeys collects the rows. The test first compares the two halves of every
// row and looks for stored names used twice. It then scans the header's text for declared keys and
// compares that set with the table's ids, which catches a key that has no row.
struct Pinned {
  const char* id;  // the constant in prefs_keys.h
  // What the constant holds now, read through the compiler; the two expected fields below are the
  // literals it is held to.
  const char* name;
  const char* type;
  const char* expectedName;
  const char* expectedType;
};

// Needs K without const or reference, since is_same_v matches exact types only. Another key type
// yields "?", which equals no type written in the table, so its row fails in the test.
template <class K>
constexpr const char* TypeOfKey() {
  if constexpr (std::is_same_v<K, keys::IntKey>) return "Int";
  if constexpr (std::is_same_v<K, keys::FloatKey>) return "Float";
  if constexpr (std::is_same_v<K, keys::StringKey>) return "String";
  return "?";
}

// The constant's name is used both as text and as code: #id gives the string matched against the
// header scan, while keys::id reads the real object, so a constant that is renamed or removed
// stops the build. decltype of a constexpr object is const, hence remove_cvref_t. It appends to a
// local vector that must be called rows.
#define PIN(type, id, stored) \
  rows.push_back({#id, keys::id.name, TypeOfKey<std::remove_cvref_t<decltype(keys::id)>>(), stored, #type})

std::vector<Pinned> PinnedKeys() {
  std::vector<Pinned> rows;
  PIN(Int, CampaignMode, "CampaignMode");
  PIN(Int, AdventureMode, "AdventureMode");
  PIN(Int, TrophyHuntMode, "TrophyHuntMode");
  PIN(Int, SafariMode, "SafariMode");
  PIN(Int, AnimalHuntMode, "AnimalHuntMode");
  PIN(Int, SafariEscapeMode, "SafariEscapeMode");
  PIN(Int, DailyMissionMode, "DailyMissionMode");
  PIN(Int, DailyMissionModeMenu, "DailyMissionModeMenu");
  PIN(Int, LevelCampaign, "LevelCampaign");
  PIN(Int, LevelAdventure, "LevelAdventure");
  PIN(Int, LevelTrophyHunt, "LevelTrophyHunt");
  PIN(Int, LevelSafari, "LevelSafari");
  PIN(Int, LevelAnimalHunt, "LevelAnimalHunt");
  PIN(Int, LevelSafariEscape, "LevelSafariEscape");
  PIN(Int, LevelDailyMission, "LevelDailyMission");
  PIN(Int, LevelDailyMissionMenu, "LevelDailyMissionMenu");
  PIN(String, Load_Scene, "Load_Scene");
  PIN(Int, LevelCompletedCampaign, "LevelCompletedCampaign");
  PIN(Int, LevelCompletedAdventure, "LevelCompletedAdventure");
  PIN(Int, LevelCompletedHunting, "LevelCompletedHunting");
  PIN(Int, LevelCompletedSafari, "LevelCompletedSafari");
  PIN(Int, LevelCompletedAnimalHunt, "LevelCompletedAnimalHunt");
  PIN(Int, LevelCompletedSafariEscape, "LevelCompletedSafariEscape");
  PIN(Int, LevelCompletedDailyMission, "LevelCompletedDailyMission");
  PIN(Int, LevelCompletedDailyMissionMenu, "LevelCompletedDailyMissionMenu");
  PIN(Int, Gun, "Gun");
  PIN(Int, DinoCount, "DinoCount");
  PIN(Int, Coins, "Coins");
  // The stored name can differ from the constant's, so it is written out for each key instead of
  // being taken from the id.
  PIN(String, PendingPurchase, "Primeval_PendingPurchase");
  PIN(Int, Sound, "Sound");
  PIN(Int, Music, "Music");
  PIN(Int, Vibration, "Vibration");
  PIN(Float, Volume, "Volume");
  PIN(Int, LowEndDevice, "LowEndDevice");
  PIN(Int, OnBoarded, "OnBoarded");
  PIN(Int, OneTimeMainMenuFlow, "OneTimeMainMenuFlow");
  PIN(Int, NewModeAchieved_Adventure, "NewModeAchieved_Adventure");
  PIN(Int, NewModeAchieved_Survival, "NewModeAchieved_Survival");
  PIN(Int, NewModeAchieved_Safari, "NewModeAchieved_Safari");
  PIN(Int, NewModeAchieved_SafariEscape, "NewModeAchieved_SafariEscape");
  PIN(Int, NewModeAchieved_DailyMission, "NewModeAchieved_DailyMission");
  PIN(Int, Spin_Adventure, "Spin_Adventure");
  PIN(Int, ShowReward, "ShowReward");
  PIN(String, PlayDate, "PlayDate");
  PIN(Int, LastTaken, "LastTaken");
  PIN(Int, DayRewardTaken, "DayRewardTaken");
  PIN(Int, DaySpinTaken, "DaySpinTaken");
  PIN(Int, SpinAvailable, "SpinAvailable");
  PIN(Int, First_Ele, "First_Ele");
  PIN(Int, Second_Ele, "Second_Ele");
  PIN(Int, Third_Ele, "Third_Ele");
  PIN(Int, Fourth_Ele, "Fourth_Ele");
  PIN(Int, Fifth_Ele, "Fifth_Ele");
  PIN(Int, Sixth_Ele, "Sixth_Ele");
  PIN(String, TIME_REWARD_KEY, "TIME_REWARD_KEY");
  PIN(Int, FirstFreeReward, "FirstFreeReward");
  PIN(Int, CurrentDay, "CurrentDay");
  PIN(Int, AdOnRestart, "AdOnRestart");
  PIN(Float, LookSensitivity, "Primeval_LookSensitivity");
  PIN(Int, InvertY, "Primeval_InvertY");
  PIN(Int, LeftHanded, "Primeval_LeftHanded");
  PIN(Int, FrameRateCap, "Primeval_FrameRateCap");
  PIN(Int, Fullscreen, "Primeval_Fullscreen");
  PIN(Int, TouchControls, "Primeval_TouchControls");
  // Adding the prefix to the constant's name would not give this one: GraphicsQuality is stored as
  // Primeval_Quality.
  PIN(String, GraphicsQuality, "Primeval_Quality");
  PIN(String, Language, "Primeval_Language");
  PIN(Int, TextSize, "Primeval_TextSize");
  PIN(Int, Captions, "Primeval_Captions");
  PIN(Int, ColourBlind, "Primeval_ColourBlind");
  PIN(Int, ShareUsageData, "Primeval_ShareUsageData");
  PIN(Int, ControlsSeen, "Primeval_ControlsSeen");
  PIN(Int, LastHuntGun, "Primeval_LastHuntGun");
  PIN(Int, FreeMissionWaiting, "Primeval_FreeMissionWaiting");
  PIN(String, BindFire, "Primeval_Bind_Fire");
  PIN(String, BindScope, "Primeval_Bind_Scope");
  PIN(String, BindJump, "Primeval_Bind_Jump");
  PIN(String, BindRun, "Primeval_Bind_Run");
  PIN(String, BindPause, "Primeval_Bind_Pause");
  PIN(String, BindForward, "Primeval_Bind_Forward");
  PIN(String, BindBack, "Primeval_Bind_Back");
  PIN(String, BindLeft, "Primeval_Bind_Left");
  PIN(String, BindRight, "Primeval_Bind_Right");
  PIN(String, BindZoomIn, "Primeval_Bind_ZoomIn");
  PIN(String, BindZoomOut, "Primeval_Bind_ZoomOut");
  PIN(String, BindControls, "Primeval_Bind_Controls");
  return rows;
}
#undef PIN

TEST(PrefsKeys, EveryKeyKeepsItsStoredNameAndType) {
  std::set<std::string> names;
  for (const Pinned& k : PinnedKeys()) {
    SCOPED_TRACE(k.id);
    EXPECT_STREQ(k.name, k.expectedName);
    EXPECT_STREQ(k.type, k.expectedType);
    // insert returns false in second when the name is already in the set, so the later of two
    // clashing rows is the one reported.
    EXPECT_TRUE(names.insert(k.name).second) << "two constants share the stored name " << k.name;
  }

  // And nothing in the header escapes the table: a key added there must be pinned here.
  std::ifstream in(std::filesystem::path(PRIMEVAL_SOURCE_DIR) / "src/state/prefs_keys.h");
  // Stops here if the header can't be opened; otherwise the scan would find nothing and every
  // pinned key would look undeclared.
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  std::string header = text.str();
  std::set<std::string> declared, pinned;
  // Every "inline constexpr IntKey Name{" (or FloatKey, StringKey) in the header.
  for (std::size_t at = header.find("inline constexpr "); at != std::string::npos;
       at = header.find("inline constexpr ", at + 1)) {
    // 17 is the length of "inline constexpr " with its trailing space, so reading starts at the
    // type. The 200 characters only bound the copy, and substr shortens it near the end of the
    // file.
    std::istringstream decl(header.substr(at + 17, 200));
    std::string type, name;
    decl >> type >> name;
    // Other inline constexpr declarations share the prefix but are not keys.
    if (type != "IntKey" && type != "FloatKey" && type != "StringKey") continue;
    // Extraction stops at whitespace, so the name may carry its initialiser: Gun{"Gun"}; is cut to
    // Gun. With a space before the brace, find returns npos and the whole word is kept.
    declared.insert(name.substr(0, name.find('{')));
  }
  for (const Pinned& k : PinnedKeys()) pinned.insert(k.id);
  // Sets ignore order, so rows and declarations may be arranged differently. A key missing on
  // either side fails.
  EXPECT_EQ(declared, pinned);
}

}  // namespace
