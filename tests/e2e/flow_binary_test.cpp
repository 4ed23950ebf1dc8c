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
  ASSERT_TRUE(run.AllOk());
  EXPECT_EQ(run.Reply("scene")["scene"], "Splash");
  EXPECT_NEAR(run.Reply("until-scene Menu")["realtime"].get<double>(), 9.5, 0.2);  // the splash's wait
  EXPECT_EQ(run.Reply("pref get Coins")["value"], 1 * 20 + 500);                   // target x 20 + 500
  double resultAt = run.Reply("step 600")["realtime"].get<double>();
  // The loading panel's time.
  EXPECT_GE(run.Reply("until-scene jungle day", 1)["realtime"].get<double>(), resultAt + 2.5);
  EXPECT_EQ(run.Reply("pref get LevelCampaign")["value"], 2);
  EXPECT_EQ(run.Reply("pref get LevelCompletedCampaign")["value"], 2);
  EXPECT_TRUE(std::filesystem::exists(dir / "inventory_0.pso"));
  EXPECT_TRUE(std::filesystem::exists(dir / "inventory_1.pso"));

  auto again = e2e::RunGame(args, "pref get Coins\npref get LevelCampaign\npref get OnBoarded\n", dir);
  ASSERT_TRUE(again.AllOk());
  EXPECT_EQ(again.Reply("pref get Coins")["value"], 520);
  EXPECT_EQ(again.Reply("pref get LevelCampaign")["value"], 2);
  EXPECT_EQ(again.Reply("pref get OnBoarded")["value"], 1);
}

}  // namespace
