// A first session through the real binary: splash, menu, a level, the result screen, the next
// level; then a second launch that finds the progress and the inventories again.
#include <gtest/gtest.h>

#include "e2e/run_game.h"

namespace {

// The first launch plays through the buttons a player would press, except that the kill is made by
// poking the counter to its target of 1. The second launch only reads preferences, which shows
// that they came from disk.
TEST(FlowBinary, FromAFreshInstallToTheSecondLevelAndBack) {
  auto dir = e2e::TempDir("flow");
  std::string args = "--headless --driver --seed 3 --data '" + dir.string() + "'";
  auto run = e2e::RunGame(args,
                          "scene\n"
                          "until-scene Menu 12\n"
                          "ads close\n"
                          "click #btnPlay\n"
                          "click #btnCampaign\n"
                          "click #btnNextCampaign\n"
                          "click #btnNextSniper\n"
                          "until-scene jungle day 5\n"
                          "wait 1.2\n"
                          "click #btnStartHint\n"  // a first run: the hint stands in for the start button
                          "step 10\n"
                          "poke DinoCountScript.dinoCount 1\n"
                          "until-scene GameCompleteScene 10\n"
                          "step 120\n"
                          "ads close\n"  // the break's interstitial: the screen waits under it
                          "step 600\n"
                          "pref get Coins\n"
                          "click #btnGuidedNext\n"
                          "until-scene jungle day 5\n"
                          "pref get LevelCampaign\n"
                          "pref get LevelCompletedCampaign\n",
                          dir);
  ASSERT_TRUE(run.AllOk());
  EXPECT_EQ(run.Reply("scene")["scene"], "Splash");
  EXPECT_NEAR(run.Reply("until-scene Menu")["realtime"].get<double>(), 9.5, 0.2);  // the splash's wait
  EXPECT_EQ(run.Reply("pref get Coins")["value"], 1 * 20 + 500);                   // target x 20 + 500
  // Taken from the last step before the Next button is pressed, so the difference to the second
  // arrival in "jungle day" covers the loading time of at least 2.5 s.
  double resultAt = run.Reply("step 600")["realtime"].get<double>();
  // The loading panel's time.
  EXPECT_GE(run.Reply("until-scene jungle day", 1)["realtime"].get<double>(), resultAt + 2.5);
  EXPECT_EQ(run.Reply("pref get LevelCampaign")["value"], 2);
  // Winning level 1 stores 2 here, the number of the level now open and not of the one just won.
  EXPECT_EQ(run.Reply("pref get LevelCompletedCampaign")["value"], 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "inventory_0.pso"));
  EXPECT_TRUE(std::filesystem::exists(dir / "inventory_1.pso"));

  auto again = e2e::RunGame(args, "pref get Coins\npref get LevelCampaign\npref get OnBoarded\n", dir);
  ASSERT_TRUE(again.AllOk());
  // The same 520 as above, 1 x 20 + 500: the reward is neither lost nor paid again by the restart.
  EXPECT_EQ(again.Reply("pref get Coins")["value"], 520);
  EXPECT_EQ(again.Reply("pref get LevelCampaign")["value"], 2);
  EXPECT_EQ(again.Reply("pref get OnBoarded")["value"], 1);
}

}  // namespace

namespace {

// After the guided first level the full menu shows; a mode opened by progress greets the player
// with its popup on the next launch only.
TEST(FlowBinary, RelaunchesShowTheFullMenuAndANewModesPopupOnce) {
  auto dir = e2e::TempDir("relaunch");
  std::string args = e2e::DriverArgs(dir, 5);
  // The progress is written by hand once the menu is already up. This launch therefore shows the
  // first-run menu, and the values take effect when the next launch builds it.
  auto first = e2e::RunGame(args,
                            "until-scene Menu 12\n"
                            "get #otherModes\n"
                            "pref set OnBoarded int 1\n"
                            "pref set LevelCompletedCampaign int 6\n",
                            dir);
  ASSERT_EQ(first.lines.size(), 4u);
  EXPECT_FALSE(first.Reply("get #otherModes")["active"].get<bool>())
      << "first run: only the guided Campaign card";

  // The same ten commands serve the second and third launches, so a difference between their
  // answers can come only from what the second one stored. The list is opened with call and not
  // with click, so the popup does not have to be closed first.
  const std::string look =
      "until-scene Menu 12\n"
      "step 2\n"
      "get #newModeOpen_Adventure\n"
      "get #otherModes\n"
      "get #adventureMode\n"
      "call MenuHandler.SelectedMenu 1\n"
      "call MenuHandler.Check_Adventure_Mode\n"
      "step 1\n"
      "get #levelSelectionAdventure\n"
      "pref get NewModeAchieved_Adventure\n";
  auto second = e2e::RunGame(args, look, dir);
  // The count is checked before the answers are looked up, so a game that stopped early fails here
  // and not in a Reply that throws.
  ASSERT_EQ(second.lines.size(), 10u);
  ASSERT_TRUE(second.AllOk());
  EXPECT_TRUE(second.Reply("get #newModeOpen_Adventure")["activeInHierarchy"].get<bool>())
      << "the Adventure popup";
  EXPECT_TRUE(second.Reply("get #otherModes")["active"].get<bool>());
  EXPECT_EQ(second.Reply("get #adventureMode")["color"], nlohmann::json::array({1.0, 1.0, 1.0}));
  EXPECT_TRUE(second.Reply("get #levelSelectionAdventure")["activeInHierarchy"].get<bool>());
  // This stored 1 is what separates the two launches: once it is set, the third shows no popup
  // while the mode itself stays open.
  EXPECT_EQ(second.Reply("pref get NewModeAchieved_Adventure")["value"], 1);

  auto third = e2e::RunGame(args, look, dir);
  ASSERT_EQ(third.lines.size(), 10u);
  EXPECT_FALSE(third.Reply("get #newModeOpen_Adventure")["activeInHierarchy"].get<bool>())
      << "shown once per install";
  EXPECT_EQ(third.Reply("get #adventureMode")["color"], nlohmann::json::array({1.0, 1.0, 1.0}))
      << "still open";
  EXPECT_TRUE(third.Reply("get #levelSelectionAdventure")["activeInHierarchy"].get<bool>());
}

// Clicks through the driver are refused where a finger could not press.
TEST(FlowBinary, ClicksStopAtHiddenPanelsAndPopups) {
  auto dir = e2e::TempDir("clicks");
  // The order of the clicks matters. The Campaign list is tried before anything has opened it, and
  // btnQuit is pressed before btnPlay so that its panel lies over the play button.
  auto run = e2e::RunGame(e2e::DriverArgs(dir, 5),
                          "until-scene Menu 12\n"
                          "ads close\n"
                          "click #campaignLevels_0\n"
                          "click #btnQuit\n"
                          "click #btnPlay\n"
                          "call MenuHandler.SelectedMenu x\n"
                          "call MenuHandler.SelectedMenu 1 2\n",
                          dir);
  // Refused commands are answered as well, so seven commands give seven lines. AllOk cannot be
  // used here because four of the answers must have ok false.
  ASSERT_EQ(run.lines.size(), 7u);
  EXPECT_TRUE(run.Reply("ads close")["ok"].get<bool>()) << "the first menu's interstitial closes";
  EXPECT_FALSE(run.Reply("click #campaignLevels_0")["ok"].get<bool>()) << "the Campaign list is not shown";
  EXPECT_TRUE(run.Reply("click #btnQuit")["ok"].get<bool>());
  EXPECT_FALSE(run.Reply("click #btnPlay")["ok"].get<bool>()) << "the quit panel covers the play button";
  // The reason is checked too: a button that is covered and one that is not shown are both
  // refused, and ok alone would not tell them apart.
  EXPECT_NE(run.Reply("click #btnPlay")["error"].get<std::string>().find("covered"), std::string::npos);
  // SelectedMenu takes one number, as in the call with 1 above. A word in its place and a second
  // argument are both refused with a reply, and the session goes on.
  EXPECT_FALSE(run.Reply("call MenuHandler.SelectedMenu x")["ok"].get<bool>());
  EXPECT_FALSE(run.Reply("call MenuHandler.SelectedMenu 1 2")["ok"].get<bool>());
}

}  // namespace
