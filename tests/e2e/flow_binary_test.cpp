// A first session through the real binary: splash, menu, a level, the result screen, the next
// level; then a second launch that finds the progress and the inventories again.
#include <gtest/gtest.h>

#include "e2e/run_game.h"

namespace {

TEST(FlowBinary, FromAFreshInstallToTheSecondLevelAndBack) {
  auto dir = e2e::TempDir("flow");
  std::string args = "--headless --driver --seed 3 --data '" + dir.string() + "'";
  auto run = e2e::RunGame(args,
                          "scene\n"
                          "until-scene Menu 12\n"
                          "click #campaignLevels_0\n"
                          "until-scene jungle day 5\n"
                          "wait 1.2\n"
                          "click #btnStartHint\n"  // a first run: the hint stands in for the start button
                          "step 10\n"
                          "poke DinoCountScript.dinoCount 1\n"
                          "until-scene GameCompleteScene 10\n"
                          "step 600\n"
                          "pref get Coins\n"
                          "click #btnGuidedNext\n"
                          "until-scene jungle day 5\n"
                          "pref get LevelCampaign\n"
                          "pref get LevelCompletedCampaign\n",
                          dir);
  ASSERT_EQ(run.lines.size(), 15u);
  for (std::size_t i = 0; i < run.lines.size(); ++i)
    ASSERT_TRUE(run.Reply(i)["ok"].get<bool>()) << run.lines[i];
  EXPECT_EQ(run.Reply(0)["scene"], "Splash");
  EXPECT_NEAR(run.Reply(1)["realtime"].get<double>(), 9.5, 0.2);  // the splash's wait
  EXPECT_EQ(run.Reply(10)["value"], 1 * 20 + 500);                // target x 20 + 500
  double resultAt = run.Reply(9)["realtime"].get<double>();
  EXPECT_GE(run.Reply(12)["realtime"].get<double>(), resultAt + 2.5);  // the loading panel's time
  EXPECT_EQ(run.Reply(13)["value"], 2);
  EXPECT_EQ(run.Reply(14)["value"], 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "inventory_0.pso"));
  EXPECT_TRUE(std::filesystem::exists(dir / "inventory_1.pso"));

  auto again = e2e::RunGame(args, "pref get Coins\npref get LevelCampaign\npref get OnBoarded\n", dir);
  ASSERT_EQ(again.lines.size(), 3u);
  EXPECT_EQ(again.Reply(0)["value"], 520);
  EXPECT_EQ(again.Reply(1)["value"], 2);
  EXPECT_EQ(again.Reply(2)["value"], 1);
}

}  // namespace
