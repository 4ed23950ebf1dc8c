// The rewards through the real binary with the driver's clock: the first day's calendar and free
// mission, then the next day's calendar, the wheel and the free mission again 24 hours later.
#include <gtest/gtest.h>

#include "e2e/run_game.h"

namespace {

void AllOk(const e2e::Run& run, std::size_t lines) {
  ASSERT_EQ(run.lines.size(), lines);
  ASSERT_TRUE(run.AllOk());
}

TEST(RewardsBinary, TwoDaysOfCalendarWheelAndFreeMission) {
  auto dir = e2e::TempDir("rewards");
  std::string args = e2e::DriverArgs(dir, 3);
  // The free mission: the claim selects the tile's mission, the loading panel opens it.
  const std::string freeMission =
      "click #ClaimButton\n"
      "wait 2.5\n"
      "ads close\n"  // the claim's interstitial: the menu waits under it
      "wait 1\n"
      "call MenuHandler.SelectedMenu 4\n"
      "until-scene jungle day 5\n"
      "pref get LevelDailyMissionMenu\n"
      "pref get CurrentDay\n";
  // Day one: a level has been won before; the calendar offers day 1 and the free mission is ready.
  auto first = e2e::RunGame(args,
                            "pref set ShowReward int 1\n"
                            "clock 2026-12-25T10:00:00\n"
                            "until-scene Menu 12\n"
                            "ads close\n"
                            "click #rewards_0\n"
                            "pref get Coins\n"
                            "click #onSubreward\n" +
                                freeMission,
                            dir);
  AllOk(first, 15);
  EXPECT_EQ(first.Reply("pref get Coins")["value"], 1000);
  EXPECT_EQ(first.Reply("pref get LevelDailyMissionMenu")["value"], 1);
  EXPECT_EQ(first.Reply("pref get CurrentDay")["value"], 1);

  // The next morning, a minute before the 24 hours are up: day 2, the spin, then the free mission.
  auto second = e2e::RunGame(args,
                             "clock 2026-12-26T09:59:00\n"
                             "until-scene Menu 12\n"
                             "ads close\n"
                             "get #RemainingTimeText\n"
                             "click #rewards_1\n"
                             "pref get LastTaken\n"
                             "click #onSubreward\n"
                             "click #btnSpin\n"
                             "click #SpinButton_0\n"
                             "wait 20\n"
                             "get #spinsubPanel\n"
                             "click #closeSubSpinPanel\n"
                             "pref get DaySpinTaken\n"
                             "click #backBtn\n"
                             "clock 2026-12-26T10:00:30\n"
                             "step 2\n"
                             "get #RemainingTimeText\n" +
                                 freeMission,
                             dir);
  AllOk(second, 25);
  // Claimed at 10:00:09 after the splash; now 09:59:09 and a half.
  EXPECT_EQ(second.Reply("get #RemainingTimeText")["text"], "下次免费奖励: 0:00:59");
  EXPECT_EQ(second.Reply("pref get LastTaken")["value"], 3);
  EXPECT_EQ(second.Reply("get #spinsubPanel")["active"], true);
  EXPECT_EQ(second.Reply("pref get DaySpinTaken")["value"], 1);
  EXPECT_EQ(second.Reply("get #RemainingTimeText", 1)["text"], "Reward Is Ready");
  EXPECT_EQ(second.Reply("pref get LevelDailyMissionMenu")["value"], 2);
  EXPECT_EQ(second.Reply("pref get CurrentDay")["value"], 2);

  // Relaunched the same day after claiming and spinning: nothing opens.
  auto third = e2e::RunGame(args,
                            "clock 2026-12-26T18:00:00\n"
                            "until-scene Menu 12\n"
                            "get #dailyrewardPanel\n"
                            "peek SWManager.numOfDraws\n",
                            dir);
  AllOk(third, 4);
  EXPECT_EQ(third.Reply("get #dailyrewardPanel")["active"], false);
  EXPECT_EQ(third.Reply("peek SWManager.numOfDraws")["value"], 0);
}


// x and width of a driver's `get` rectangle.
bool Inside(const nlohmann::json& inner, const nlohmann::json& outer) {
  float x = inner["rect"][0], w = inner["rect"][2], ox = outer["rect"][0], ow = outer["rect"][2];
  return x >= ox && x + w <= ox + ow;
}

// The mode menu's free-mission card claims the ready reward and opens its mission alone, shown
// whole; the Daily Mission list opened on its last mission shows that button whole too.
TEST(RewardsBinary, TheFreeMissionCardOpensTheChosenMissionAloneAndLastButtonsShowWhole) {
  auto dir = e2e::TempDir("free-mission-card");
  auto run = e2e::RunGame(e2e::DriverArgs(dir, 3),
                          "pref set OnBoarded int 1\n"
                          "pref set CurrentDay int 6\n"
                          "pref set LevelCompletedHunting int 7\n"
                          "pref set NewModeAchieved_DailyMission int 1\n"
                          "pref set NewModeAchieved_Survival int 1\n"
                          "pref set NewModeAchieved_Adventure int 1\n"
                          "pref set LevelDailyMission int 7\n"
                          "clock 2026-12-25T10:00:00\n"
                          "until-scene Menu 12\n"
                          "ads close\n"
                          "click #btnPlay\n"
                          "click #btnDailyMissionMenu\n"
                          "wait 2.5\n"
                          "ads close\n"
                          "wait 1\n"
                          "get #DailyMissionLevelsMenu_6\n"
                          "get #DailyMissionLevelsMenu_5\n"
                          "get #scrollRectDailyMissionMenu\n"
                          "pref get LevelDailyMissionMenu\n"
                          "click #levelSelectionDailyMissionsMenuBack\n"
                          "click #DailyMissionMode\n"
                          "step 2\n"
                          "get #DailyMissionLevels_6\n"
                          "get #scrollRectDailyMission\n",
                          dir);
  ASSERT_TRUE(run.AllOk());
  auto chosen = run.Reply("get #DailyMissionLevelsMenu_6");
  EXPECT_TRUE(chosen["drawn"]);
  EXPECT_TRUE(chosen["interactable"]);
  EXPECT_FALSE(run.Reply("get #DailyMissionLevelsMenu_5")["interactable"]);
  EXPECT_TRUE(Inside(chosen, run.Reply("get #scrollRectDailyMissionMenu"))) << chosen.dump();
  EXPECT_EQ(run.Reply("pref get LevelDailyMissionMenu")["value"], 7);
  auto last = run.Reply("get #DailyMissionLevels_6");
  EXPECT_TRUE(last["drawn"]);
  EXPECT_TRUE(Inside(last, run.Reply("get #scrollRectDailyMission"))) << last.dump();
}

}  // namespace
