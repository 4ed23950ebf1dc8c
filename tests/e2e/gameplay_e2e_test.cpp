// A level run through the real binary and its driver: the win and the time-out both hand over
// to the result scene.
#include <gtest/gtest.h>

#include "e2e/run_game.h"

namespace {

// Plays two Campaign levels by feeding a command script to the game and reading back one JSON
// reply for each command. Replies are addressed by position, so Reply(7) answers the eighth
// command, and inserting a command shifts the indexes after it. Both tests write the preferences
// before the level loads, then force the outcome by poking script fields instead of playing it
// out. Args gives the two runs the same driver options apart from the folder.
std::string Args(const std::filesystem::path& dir) { return e2e::DriverArgs(dir, 7); }

TEST(GameplayE2E, ReachingTheTargetWinsCampaignLevel1) {
  auto dir = e2e::TempDir("win");
  auto run = e2e::RunGame(Args(dir),
                          "pref set CampaignMode int 1\n"
                          "pref set LevelCampaign int 1\n"
                          "pref set OnBoarded int 1\n"
                          "load jungle day\n"
                          "wait 1.2\n"
                          "click #btnStart\n"

                          "step 30\n"
                          "state\n"
                          "poke DinoCountScript.dinoCount 1\n"
                          "step 60\n"
                          "scene\n"
                          "until-scene GameCompleteScene 15\n"
                          "pref get LevelCompletedCampaign\n"
                          "pref get DinoCount\n"
                          "events\n",
                          dir);
  ASSERT_EQ(run.lines.size(), 15u);
  // The count is confirmed first, so no index runs past the replies. EXPECT lets the loop go on,
  // so one run shows all the commands that failed.
  for (std::size_t i = 0; i < run.lines.size(); ++i)
    EXPECT_TRUE(run.Reply(i)["ok"].get<bool>()) << run.lines[i];
  auto state = run.Reply(7);
  EXPECT_EQ(state["target"], 1);
  EXPECT_EQ(state["dinoCount"], 0);
  EXPECT_EQ(state["once"], false);
  ASSERT_GE(state["creatures"].size(), 1u);
  EXPECT_EQ(state["creatures"][0]["kind"], "Tyrannosaurus_Rex");  // 霸王龙 in the briefing
  // The win waits its delay and the completion message before the hand-over.
  EXPECT_EQ(run.Reply(10)["scene"], "jungle day");
  EXPECT_EQ(run.Reply(11)["scene"], "GameCompleteScene");
  // The stored number is the level that the win opens, not the one just won: winning level 1
  // stores 2.
  EXPECT_EQ(run.Reply(12)["value"], 2);
  EXPECT_EQ(run.Reply(13)["value"], 1);
  auto events = run.Reply(14)["events"];
  EXPECT_NE(std::find(events.begin(), events.end(), "Lvl_1_Ca_Str"), events.end());
}

TEST(GameplayE2E, ATimeOutLosesAtOnceWithTheClockStopped) {
  auto dir = e2e::TempDir("timeout");
  auto run = e2e::RunGame(Args(dir),
                          "pref set CampaignMode int 1\n"
                          "pref set LevelCampaign int 2\n"
                          "pref set OnBoarded int 1\n"
                          "load jungle snow\n"
                          "wait 1.8\n"
                          "click #btnStart\n"

                          "step 5\n"
                          "poke Timer.minutes 0\n"
                          "poke Timer.seconds 0.5\n"
                          "until-scene GameCompleteScene 3\n"
                          "state\n"
                          "pref get LevelCompletedCampaign\n",
                          dir);
  ASSERT_EQ(run.lines.size(), 12u);
  auto reached = run.Reply(9);
  ASSERT_TRUE(reached["ok"].get<bool>()) << run.lines[9];
  // The pokes leave 0.5 s on the level clock, so a limit of 1.5 s from the `step 5` reply leaves
  // about one second for the hand-over to the result scene.
  EXPECT_LT(reached["realtime"].get<double>() - run.Reply(6)["realtime"].get<double>(),
            1.5);  // no win delay, no message
  EXPECT_EQ(run.Reply(10)["timeScale"], 0.0);
  EXPECT_EQ(run.Reply(11)["exists"], false);  // a loss unlocks nothing
}

}  // namespace
