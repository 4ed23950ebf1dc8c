// The window's quality level: the first real-time start measures one and stores it, a stored
// choice is kept, and driven runs on a fixed frame time store nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "e2e/run_game.h"

namespace {

namespace fs = std::filesystem;

std::string WindowBinary() {
  std::string env = "SDL_AUDIODRIVER=dummy ";
  if (!std::getenv("DISPLAY")) env += "SDL_VIDEODRIVER=offscreen ";
  return env + PRIMEVAL_BINARY;
}

// The stored level after 150 frames in a small window ("" when none is stored).
std::string StoredAfterFrames(const fs::path& dir, const std::string& more) {
  const std::string commands = "step 150\npref get Primeval_Quality\nquit\n";
  auto run = e2e::RunGame("--driver --seed 1 --size 640x360 --data '" + (dir / "data").string() + "' " + more,
                          commands, dir, WindowBinary());
  EXPECT_TRUE(run.AllOk()) << e2e::Slurp(dir / "stderr.txt");
  auto reply = run.Reply("pref get");
  return reply.value("exists", false) ? reply["value"].get<std::string>() : "";
}

TEST(GraphicsQuality, FirstRealTimeStartStoresAMeasuredLevelAndKeepsAChosenOne) {
  auto dir = e2e::TempDir("graphics-quality");
  EXPECT_EQ(StoredAfterFrames(dir, ""), "") << "a fixed frame time measures nothing";
  std::string measured = StoredAfterFrames(dir, "--wall-clock");
  EXPECT_TRUE((std::set<std::string>{"low", "medium", "high"}.count(measured))) << measured;
  // The player's choice stands on later starts, whatever this machine would measure.
  auto set = e2e::RunGame(
      "--headless --driver --data '" + (dir / "data").string() + "'",
      "pref set Primeval_Quality string " + std::string(measured == "low" ? "high" : "low") + "\nquit\n",
      dir);
  ASSERT_TRUE(set.AllOk());
  EXPECT_EQ(StoredAfterFrames(dir, "--wall-clock"), measured == "low" ? "high" : "low");
  fs::remove_all(dir);
}

}  // namespace
