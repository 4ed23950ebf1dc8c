/*
 * Starts the built game as a separate process, hands it driver commands as text or as a script
 * file, and checks the exit status and the replies it prints. Each test takes its own temporary
 * folder, and RunGame returns a run whose lines hold the answers. Reply looks an answer up by the
 * start of its command, with an optional index for a command sent more than once. Runs given the
 * same folder share its stored preferences, which is how a restart is tested.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "e2e/run_game.h"

namespace {

TEST(Binary, AnswersTheQuickstartCommands) {
  auto dir = e2e::TempDir("quickstart");
  auto run = e2e::RunGame("--headless --driver --data '" + dir.string() + "'",
                          "scene\n\n# comment\nstep 60\nnonsense\nstate\nquit\nscene\n", dir);
  EXPECT_EQ(run.status, 0);
  // Five of the eight input lines are answered: scene, step 60, nonsense, state and the quit
  // itself. An unknown command gets a reply with ok false and does not end the session.
  ASSERT_EQ(run.lines.size(), 5u);  // nothing after quit, nothing for blank or comment lines
  EXPECT_TRUE(run.Reply("scene")["ok"].get<bool>());
  EXPECT_EQ(run.Reply("scene")["index"], 0);
  // One frame is counted besides the 60 asked for, so the total is 61.
  EXPECT_EQ(run.Reply("step")["frames"], 61);
  EXPECT_FALSE(run.Reply("nonsense")["ok"].get<bool>());
  EXPECT_TRUE(run.Reply("state").contains("timeScale"));
  // Index 1 asks for a second answer to scene; the second scene came after quit, so there is none
  // and Reply throws.
  EXPECT_THROW(run.Reply("scene", 1), std::out_of_range);
}

// Scripts that drive the game (scripts/monkey) read the mode table from the game itself.
TEST(Binary, ModesListsEachModesKeysAndTheSceneOfEachLevel) {
  auto dir = e2e::TempDir("modes");
  auto run = e2e::RunGame("--headless --driver --data '" + dir.string() + "'", "modes\n", dir);
  ASSERT_EQ(run.status, 0);
  const auto modes = run.Reply("modes")["modes"];  // a copy: Reply gives a temporary
  ASSERT_EQ(modes.size(), 8u);
  EXPECT_EQ(modes[0]["flag"], "CampaignMode");
  EXPECT_EQ(modes[0]["levelKey"], "LevelCampaign");
  EXPECT_EQ(modes[0]["levels"], 30);
  EXPECT_EQ(modes[0]["scenes"][0], "jungle day");
  for (const auto& m : modes) {
    EXPECT_EQ(m["scenes"].size(), m["levels"].get<std::size_t>()) << m["name"];
    for (const auto& scene : m["scenes"]) EXPECT_NE(scene, "Menu") << m["name"];
  }
  EXPECT_EQ(modes[5]["name"], "SafariEscape");
  EXPECT_EQ(modes[5]["scenes"][3], "Safari Escape");
}

TEST(Binary, PreferencesSurviveARestart) {
  auto dir = e2e::TempDir("restart");
  std::string args = "--headless --driver --data '" + dir.string() + "'";
  // A string value runs to the end of the line, so "jungle day" keeps its space. No quit is sent:
  // the game also ends with status 0 when its commands run out.
  auto first = e2e::RunGame(args, "pref set Coins int 640\npref set Load_Scene string jungle day\n", dir);
  ASSERT_EQ(first.status, 0);
  auto second = e2e::RunGame(args, "pref get Coins\npref get Load_Scene\n", dir);
  ASSERT_EQ(second.lines.size(), 2u);
  EXPECT_EQ(second.Reply("pref get Coins")["value"], 640);
  EXPECT_EQ(second.Reply("pref get Load_Scene")["value"], "jungle day");
}

TEST(Binary, HelpListsEveryOptionAndBadOptionsFail) {
  auto dir = e2e::TempDir("help");
  auto help = e2e::RunGame("--help", "", dir);
  EXPECT_EQ(help.status, 0);
  std::string all;
  for (auto& l : help.lines) all += l + "\n";
  for (const char* opt : {"--headless", "--driver", "--script", "--data", "--content", "--dt", "--seed",
                          "--memory", "--offline", "--clock", "--scene", "--help"})
    EXPECT_NE(all.find(opt), std::string::npos) << opt;
  EXPECT_EQ(e2e::RunGame("--headless --bogus", "", dir).status, 2);
  EXPECT_EQ(e2e::RunGame("--headless --dt fast", "", dir).status, 2);
  EXPECT_EQ(e2e::RunGame("--headless --clock soon", "", dir).status, 2);
  EXPECT_EQ(e2e::RunGame("--headless --scene Nowhere", "", dir).status, 2);
  EXPECT_EQ(e2e::RunGame("--headless=no --frames 1", "", dir).status, 2);  // a flag takes no value
  EXPECT_EQ(e2e::RunGame("--headless --size 800x600x --frames 1", "", dir).status, 2);
}

TEST(Binary, ScriptFileAndFixedFrameTime) {
  auto dir = e2e::TempDir("script");
  auto script = dir / "play.txt";
  const std::string commands = "step 10\nquit\n";
  std::ofstream(script) << commands;
  auto run = e2e::RunGame(
      "--headless --dt 0.1 --script '" + script.string() + "' --data '" + dir.string() + "'", "", dir);
  // The commands came from a file and RunGame was given an empty text, so the list that Reply
  // matches against has to be filled in by hand.
  run.commands = e2e::AnsweredCommands(commands);
  ASSERT_EQ(run.lines.size(), 2u);
  // Ten steps and the one frame before them, at 0.1 s each, make 1.1 s.
  EXPECT_NEAR(run.Reply("step")["time"].get<double>(), 1.1, 1e-9);
}

}  // namespace
