// The per-mode tables and the progress rules every screen shares.
#include "state/progress_store.h"

#include <gtest/gtest.h>

#include <climits>

#include "state/game_fixture.h"
#include "state/game_modes.h"
#include "state/prefs_keys.h"

namespace {

// Checks the lookup tables that describe each mode and the rules for reading and writing stored
// progress. Tests that touch the store run on the GameTest fixture and call the same helpers in
// sequence, so a later expectation often depends on what an earlier write left behind. The scene
// and event name tests use no fixture, because those lookups work from their arguments alone. Much
// of the suite is literal tables of expected values, so a change to a key, level count, scene or
// event name has to be made here as well.
class ProgressStore : public GameTest {};

TEST_F(ProgressStore, FreshInstallReadsTheFallbacks) {
  EXPECT_EQ(store::Get(keys::Coins), 0);
  for (auto& m : AllModes()) {
    EXPECT_EQ(store::Get(m.flag), 0) << m.name;
    // The caller passes the fallback, so an absent key reads as level 1 here, while a plain Get on
    // an absent key reads 0.
    EXPECT_EQ(CurrentLevel(m.mode, keys::kLevelFallbackGameplay), 1) << m.name;
    EXPECT_EQ(HighestUnlocked(m.mode, keys::kCompletedFallbackGameplay), 1) << m.name;
    // Asked after HighestUnlocked has read the key: a read that falls back must not create it, or
    // a fresh install could no longer be told from stored progress.
    EXPECT_FALSE(store::Has(m.completedKey));
  }
  // With no flag set the answer is an empty optional, not some default mode, so callers have to
  // handle that case.
  EXPECT_FALSE(FirstActiveMode(order::kGameplayStart).has_value());
  EXPECT_FLOAT_EQ(store::Get(keys::Volume, keys::kVolumeFallback), 1.0f);
  EXPECT_EQ(store::Get(keys::Load_Scene), "");
}

TEST_F(ProgressStore, ModeSelectionKeepsExactlyOneFlag) {
  WriteModeFlags(Mode::Adventure);
  // The second selection follows the first without a reset, so WriteModeFlags itself has to clear
  // the Adventure flag.
  WriteModeFlags(Mode::Safari);
  int set = 0;
  // Adding the flags up catches a leftover: if Adventure were still 1 beside Safari, the sum would
  // be 2.
  for (auto& m : AllModes()) set += store::Get(m.flag);
  EXPECT_EQ(set, 1);
  // Whatever order a screen tests the flags in, it finds the same mode.
  EXPECT_EQ(FirstActiveMode(order::kGameplayStart), Mode::Safari);
  EXPECT_EQ(FirstActiveMode(order::kLevelSetup), Mode::Safari);
  EXPECT_EQ(FirstActiveMode(order::kResultWinEvent), Mode::Safari);
}

TEST_F(ProgressStore, KeysAreTheStoredNames) {
  // A renamed key loses the players' progress: pin the names that several screens share.
  struct Row {
    Mode mode;
    const char* flag;
    const char* level;
    const char* completed;
    int count;
  };
  const Row rows[] = {
      {Mode::Campaign, "CampaignMode", "LevelCampaign", "LevelCompletedCampaign", 30},
      {Mode::Adventure, "AdventureMode", "LevelAdventure", "LevelCompletedAdventure", 20},
      {Mode::TrophyHunt, "TrophyHuntMode", "LevelTrophyHunt", "LevelCompletedHunting", 15},
      {Mode::Safari, "SafariMode", "LevelSafari", "LevelCompletedSafari", 15},
      {Mode::AnimalHunt, "AnimalHuntMode", "LevelAnimalHunt", "LevelCompletedAnimalHunt", 20},
      {Mode::SafariEscape, "SafariEscapeMode", "LevelSafariEscape", "LevelCompletedSafariEscape", 15},
      {Mode::DailyMission, "DailyMissionMode", "LevelDailyMission", "LevelCompletedDailyMission", 7},
      {Mode::DailyMissionMenu, "DailyMissionModeMenu", "LevelDailyMissionMenu",
       "LevelCompletedDailyMissionMenu", 7},
  };
  for (auto& r : rows) {
    const ModeInfo& i = Info(r.mode);
    // Compares the text of the names, not pointers, since the text is what identifies a saved
    // value.
    EXPECT_STREQ(i.flag.name, r.flag);
    EXPECT_STREQ(i.levelKey.name, r.level);
    EXPECT_STREQ(i.completedKey.name, r.completed);
    EXPECT_EQ(i.levelCount, r.count);
    // Each level needs its own scene code. Raising levelCount without extending sceneCodes, or the
    // reverse, fails here.
    EXPECT_EQ(int(i.sceneCodes.size()), r.count) << r.flag;
  }
}

// Unlock bounds: only i >= n and i < count writes i + 1.
struct UnlockCase {
  Mode mode;
  int i;
  int stored;         // highest unlocked before the win; 0 = absent (reads 1)
  int expectWritten;  // 0 = nothing written
};

// Combines the game fixture with table parameters, so each row runs as its own test with its own
// set-up and no unlock carries over to the next row.
class UnlockBounds : public GameTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockBounds, WinWritesTheNextLevelOnlyAtTheFrontier) {
  const UnlockCase& c = GetParam();
  const ModeInfo& info = Info(c.mode);
  // A stored value of 0 means the key is left unwritten, so the fallback path is tested and not a
  // saved zero.
  if (c.stored) store::Set(info.completedKey, c.stored);
  int n = HighestUnlocked(c.mode, keys::kCompletedFallbackGameplay);
  // The highest unlocked level is read before the win and handed in. UnlockAfterWin compares
  // against that n.
  int now = UnlockAfterWin(c.mode, c.i, n);
  if (c.expectWritten) {
    EXPECT_EQ(store::Get(info.completedKey), c.expectWritten);
    // The return value is the level to go on with: i + 1 after an unlock, otherwise i unchanged.
    EXPECT_EQ(now, c.i + 1);
  } else {
    // Also covers the absent key: Get then reads 0, which equals c.stored.
    EXPECT_EQ(store::Get(info.completedKey), c.stored);
    EXPECT_EQ(now, c.i);
  }
}

// Trophy Hunt 14 with 12 stored passes 14 >= 12 and 14 < 15, so it writes 15 and skips over 13 and
// 14. Campaign 3 with 10 stored fails 3 >= 10, so a replay never lowers progress. Safari Escape 15
// with nothing stored reads n = 1 and passes the first test, but 15 < 15 fails: the last level has
// no successor.
INSTANTIATE_TEST_SUITE_P(
    Table, UnlockBounds,
    ::testing::Values(UnlockCase{Mode::Campaign, 1, 0, 2},   // absent reads 1: writes 2
                      UnlockCase{Mode::Campaign, 5, 5, 6},   // opens Adventure (6 > 5)
                      UnlockCase{Mode::Campaign, 3, 10, 0},  // replay of an older level
                      UnlockCase{Mode::Campaign, 29, 29, 30}, UnlockCase{Mode::Campaign, 30, 30, 0},
                      UnlockCase{Mode::Adventure, 20, 20, 0}, UnlockCase{Mode::Adventure, 19, 19, 20},
                      UnlockCase{Mode::TrophyHunt, 15, 15, 0}, UnlockCase{Mode::TrophyHunt, 14, 12, 15},
                      UnlockCase{Mode::Safari, 15, 15, 0}, UnlockCase{Mode::Safari, 14, 14, 15},
                      UnlockCase{Mode::AnimalHunt, 20, 20, 0}, UnlockCase{Mode::SafariEscape, 15, 0, 0},
                      UnlockCase{Mode::DailyMission, 6, 6, 7}, UnlockCase{Mode::DailyMission, 7, 7, 0},
                      UnlockCase{Mode::DailyMissionMenu, 7, 0, 0},
                      UnlockCase{Mode::DailyMissionMenu, 1, 0, 2}));

// Coins are added by reading and writing back: the sum stops at the int range instead of
// wrapping a rich player into debt (or a debtor into riches).
TEST_F(ProgressStore, AddHoldsTheSumToTheIntRange) {
  struct Row {
    int start, delta, expected;
  };
  // 2147483400 + 640 is 393 above INT_MAX, so it stops there, and INT_MIN + 5 - 10 stops at
  // INT_MIN. The last row lies close to the lower limit but its sum fits, so it must come out
  // exact.
  const Row rows[] = {
      {2147483400, 640, INT_MAX},      {INT_MAX, 1, INT_MAX}, {INT_MIN + 5, -10, INT_MIN}, {100, -40, 60},
      {-2147483376, 640, -2147482736},
  };
  for (const Row& r : rows) {
    store::Set(keys::Coins, r.start);
    // The returned sum and the stored one are checked separately, since a caller may show the
    // first while the next read uses the second.
    EXPECT_EQ(store::Add(keys::Coins, r.delta), r.expected) << r.start << " + " << r.delta;
    EXPECT_EQ(store::Get(keys::Coins), r.expected);
  }
}

// A won level's unlock and every coin change reach the disk with a synced commit; other writes
// keep the cheap per-frame commit.
TEST_F(ProgressStore, MilestonesAreSyncedToTheDisk) {
  eng::PrefStore& s = E().Service<eng::PrefsSystem>().store();
  // Runs a frame before reading the counter, because pending writes are committed by the frame and
  // not by the call that makes them.
  auto synced = [&] {
    Frames(1);
    return s.syncedCommitCount();
  };
  // Taken after a frame, so anything the set-up left pending is not counted against the writes
  // below.
  std::uint64_t before = synced();
  store::Set(keys::Sound, 1);
  store::Set(keys::LevelCampaign, 4);
  EXPECT_EQ(synced(), before);
  store::Add(keys::Coins, 640);  // the result screen's payment
  EXPECT_EQ(synced(), before + 1);
  store::Add(keys::Coins, -500);  // a purchase
  EXPECT_EQ(synced(), before + 2);
  // Level 1 with n = 1 is at the frontier, so this really writes 2. A replay would write nothing
  // and leave no commit to count.
  UnlockAfterWin(Mode::Campaign, 1, 1);
  EXPECT_EQ(synced(), before + 3);
  // Only Campaign's unlock was exercised above. The flag on the key is checked for the other modes
  // too.
  for (const ModeInfo& m : AllModes()) EXPECT_TRUE(m.completedKey.milestone) << m.name;
  // Sound and LevelCampaign were set within the same frame, so they share a single plain commit.
  EXPECT_EQ(s.commitCount(), s.syncedCommitCount() + 1) << "the one commit of the plain writes";
}

TEST_F(ProgressStore, ModeUnlockThresholds) {
  EXPECT_TRUE(ModeOpen(Mode::Campaign));
  EXPECT_TRUE(ModeOpen(Mode::AnimalHunt));
  EXPECT_FALSE(ModeOpen(Mode::Adventure));
  // The boundary: 5 stored keeps Adventure closed and 6 opens it, so it is winning level 5, which
  // writes 6, that opens the mode.
  store::Set(keys::LevelCompletedCampaign, 5);
  EXPECT_FALSE(ModeOpen(Mode::Adventure));
  store::Set(keys::LevelCompletedCampaign, 6);
  EXPECT_TRUE(ModeOpen(Mode::Adventure));
  // Puts the level progress back below the threshold, so that only the Spin_Adventure key can be
  // what opens the mode next.
  store::Set(keys::LevelCompletedCampaign, 1);
  store::Set(keys::Spin_Adventure, 1);
  EXPECT_TRUE(ModeOpen(Mode::Adventure));
  // The two chains: Adventure -> Trophy Hunt -> Daily Mission; Animal Hunt -> Safari Escape -> Safari.
  store::Set(keys::LevelCompletedAdventure, 6);
  EXPECT_TRUE(ModeOpen(Mode::TrophyHunt));
  EXPECT_FALSE(ModeOpen(Mode::DailyMission));
  store::Set(keys::LevelCompletedHunting, 6);
  EXPECT_TRUE(ModeOpen(Mode::DailyMission));
  // Progress in the first chain must not open anything in the second.
  EXPECT_FALSE(ModeOpen(Mode::SafariEscape));
  store::Set(keys::LevelCompletedAnimalHunt, 6);
  EXPECT_TRUE(ModeOpen(Mode::SafariEscape));
  EXPECT_FALSE(ModeOpen(Mode::Safari));
  store::Set(keys::LevelCompletedSafariEscape, 6);
  EXPECT_TRUE(ModeOpen(Mode::Safari));
}

TEST(SceneTables, LevelSelectionAndResultScreenLookups) {
  struct Row {
    Mode mode;
    int level;
    const char* scene;
  };
  // Includes levels just outside the range: Campaign 0 and 31 and Daily Mission 8 give "Menu".
  // Safari Escape 99 still gives its own scene, so that mode has no such fallback above its range.
  const Row rows[] = {
      {Mode::SafariEscape, 9, "Safari Escape"},
      {Mode::Safari, 11, "jungle night"},
      {Mode::Campaign, 1, "jungle day"},
      {Mode::Campaign, 4, "jungle snow"},
      {Mode::Campaign, 30, "jungle desert"},
      {Mode::Campaign, 31, "Menu"},
      {Mode::Campaign, 0, "Menu"},
      {Mode::Adventure, 2, "jungle night"},
      {Mode::Adventure, 20, "jungle snow"},
      {Mode::TrophyHunt, 3, "jungle night"},
      {Mode::TrophyHunt, 15, "jungle day"},
      {Mode::Safari, 1, "jungle desert"},
      {Mode::AnimalHunt, 6, "jungle desert"},
      {Mode::AnimalHunt, 20, "jungle desert"},
      {Mode::DailyMission, 4, "jungle night"},
      {Mode::DailyMissionMenu, 5, "jungle snow"},
      {Mode::DailyMission, 8, "Menu"},
      {Mode::SafariEscape, 99, "Safari Escape"},
  };
  for (auto& r : rows)
    EXPECT_EQ(SceneForLevel(r.mode, r.level), r.scene) << Info(r.mode).name << " " << r.level;
}

TEST(SceneTables, InSceneLookupsAreShorter) {
  EXPECT_EQ(InSceneScene(InSceneLookup::Open_Scene, 2), "jungle night");  // the level table says day
  EXPECT_EQ(InSceneScene(InSceneLookup::Open_Scene, 15), "jungle desert");
  EXPECT_EQ(InSceneScene(InSceneLookup::Open_Scene, 16), "Menu");
  EXPECT_EQ(InSceneScene(InSceneLookup::Open_Adventure_Scene, 6), "jungle night");
  EXPECT_EQ(InSceneScene(InSceneLookup::Open_Adventure_Scene, 11), "Menu");
  EXPECT_EQ(InSceneScene(InSceneLookup::Open_Hunting_Scene, 10), "jungle snow");
  EXPECT_EQ(InSceneScene(InSceneLookup::Open_DailyMission_Scene, 7), "jungle day");
  EXPECT_EQ(InSceneScene(InSceneLookup::Open_DailyMission_Scene, 0), "Menu");
  // maxLevel is a separate number from the length of a lookup: it is 30 for Campaign, while
  // Open_Scene already answers "Menu" at 16.
  EXPECT_EQ(InSceneOpenerOf(Mode::Campaign).maxLevel, 30);
  EXPECT_EQ(InSceneOpenerOf(Mode::Adventure).maxLevel, 10);
  EXPECT_EQ(InSceneOpenerOf(Mode::TrophyHunt).maxLevel, 10);
  // A mode without an in-scene opener throws instead of borrowing another mode's.
  EXPECT_THROW(InSceneOpenerOf(Mode::AnimalHunt), std::out_of_range);
}

TEST(EventNames, StartAndWinPerMode) {
  struct Row {
    Mode mode;
    int level;
    const char* start;
    const char* win;
  };
  // The patterns are not uniform: Daily Mission uses Battle_ names, and the menu variant's win
  // event has no underscore before the number. The strings are compared exactly, so tidying one up
  // would change the event.
  const Row rows[] = {
      {Mode::Campaign, 3, "Lvl_3_Ca_Str", "Lvl_3_Ca_Win"},
      {Mode::Adventure, 12, "Lvl_12_Ad_Str", "Lvl_12_Ad_Win"},
      {Mode::TrophyHunt, 1, "Lvl_1_Hn_Str", "Lvl_1_Hn_Win"},
      {Mode::Safari, 15, "Lvl_15_Sa_Str", "Lvl_15_Sa_Win"},
      {Mode::AnimalHunt, 7, "Lvl_7_Ah_Str", "Lvl_7_Ah_Win"},
      {Mode::SafariEscape, 2, "Lvl_2_SaEs_Str", "Lvl_2_SaEs_Win"},
      {Mode::DailyMission, 4, "Battle_Strt_4", "Battle_Win_4"},
      {Mode::DailyMissionMenu, 5, "Daily_Mission_str_5", "Daily_Mission_Win5"},
  };
  for (auto& r : rows) {
    EXPECT_EQ(LevelStartEvent(r.mode, r.level), r.start);
    EXPECT_EQ(LevelWinEvent(r.mode, r.level), r.win);
  }
  EXPECT_EQ(DailyMissionFailEvent(3), "Battle_Fail_3");
}

TEST_F(ProgressStore, MenuVariantFollowsTheLowEndFlag) {
  EXPECT_STREQ(scenes::MenuVariant(), "Menu");
  EXPECT_EQ(scenes::SceneToLoad("jungle day"), "jungle day");
  // No frame runs after this write: the variant is looked up at each call, so the flag takes
  // effect at once.
  store::Set(keys::LowEndDevice, 1);
  EXPECT_STREQ(scenes::MenuVariant(), "Menu 1GB");
  // A lookup's "Menu" (a level out of range) leads to the light menu too.
  EXPECT_EQ(scenes::SceneToLoad(SceneForLevel(Mode::Campaign, 31)), "Menu 1GB");
  EXPECT_EQ(scenes::SceneToLoad(InSceneScene(InSceneLookup::Open_Scene, 16)), "Menu 1GB");
  EXPECT_EQ(scenes::SceneToLoad("jungle day"), "jungle day");
}

}  // namespace
