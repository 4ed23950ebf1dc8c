// A session in the real game window (offscreen where there is no display), driven by device
// events through the window system's own queue: splash, menu clicks, a level, a look and a
// shot, F11. Recorded, it replays headless with equal hashes; with one input changed it differs at
// the first hash after the change; with wall-clock frame times it replays too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "e2e/run_game.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

using e2e::Slurp;

std::string WindowBinary() {
  std::string env = "SDL_AUDIODRIVER=dummy ";
  if (!std::getenv("DISPLAY")) env += "SDL_VIDEODRIVER=offscreen ";
  return env + PRIMEVAL_BINARY;
}

// From the splash to a shot in Campaign level 1, as a first-time player clicks it.
const char* kSession =
    "until-scene Menu 15\n"
    "wait 6\n"  // the start-up advert's close button shows
    "device click #AdClose\n"
    "step 5\n"
    "device click #btnPlay\n"
    "step 5\n"
    "device click #btnCampaign\n"
    "step 5\n"
    "device click #btnNextCampaign\n"
    "step 5\n"
    "device click #btnNextSniper\n"
    "until-scene jungle day 10\n"
    "wait 1.2\n"
    "device click #btnStartHint\n"
    "step 30\n"
    "device move 2 2\n"  // the first motion shows the controls overlay; F1 puts it away
    "step 5\n"
    "device key F1\n"
    "step 5\n"
    "device move 40 10\n"
    "step 5\n"
    "state\n"
    "device button left down\n"
    "step 3\n"
    "device button left up\n"
    "step 60\n"
    "state\n"
    "device key Escape\n"
    "step 30\n"
    "device key F11\n"  // full screen: the window's own state, kept as the player's choice
    "step 60\n"
    "pref get Primeval_Fullscreen\n"
    "device quit\n"
    "step 2\n";

e2e::Run RecordSession(const fs::path& dir, const fs::path& file, const std::string& more = "") {
  fs::create_directories(dir / "data");
  return e2e::RunGame("--driver --seed 3 --size 640x360 --data '" + (dir / "data").string() + "' --record '" +
                          file.string() + "' " + more,
                      kSession, dir, WindowBinary());
}

json Replay(const fs::path& dir, const fs::path& file, int& status) {
  auto rep = e2e::RunGame("--replay '" + file.string() + "'", "", dir);
  status = rep.status;
  if (rep.lines.size() != 1) return json{{"output", rep.lines}, {"stderr", Slurp(dir / "stderr.txt")}};
  return json::parse(rep.lines[0]);
}

std::vector<json> Lines(const fs::path& file) {
  std::vector<json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  return out;
}

TEST(WindowReplay, AMenuToShotSessionReplaysHeadlessAndAChangedInputDiffersAtItsHash) {
  auto dir = e2e::TempDir("window-replay");
  // A player with some progress: the replay starts from the same saved data.
  ASSERT_TRUE(e2e::RunGame(e2e::DriverArgs(dir / "data", 3), "pref set Coins int 777\n", dir).AllOk());
  auto file = dir / "session.rec";
  auto rec = RecordSession(dir, file);
  if (rec.status != 0 && Slurp(dir / "stderr.txt").find("cannot open the game window") != std::string::npos)
    GTEST_SKIP() << "no window: " << Slurp(dir / "stderr.txt");
  ASSERT_TRUE(rec.AllOk()) << Slurp(dir / "stderr.txt");
  EXPECT_EQ(rec.Reply("until-scene jungle day")["scene"], "jungle day") << "the clicks went through the menu";
  EXPECT_EQ(rec.Reply("state", 1)["gun"]["ammo"].get<int>(), rec.Reply("state")["gun"]["ammo"].get<int>() - 1)
      << "the left button fired";
  EXPECT_EQ(rec.Reply("step", 10)["timeScale"], 0.0) << "Escape paused the hunt";
  EXPECT_EQ(rec.Reply("pref get Primeval_Fullscreen")["value"], 1);
  EXPECT_EQ(Slurp(dir / "stderr.txt").find("past the device input"), std::string::npos)
      << "the session went in through the devices only";

  auto lines = Lines(file);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()["kind"], "window");
  EXPECT_EQ(lines.front()["screen"], json::array({640, 360}));
  EXPECT_TRUE(lines.front()["data"].contains("prefs.sqlite"));
  EXPECT_EQ(lines.back()["end"], "closed");

  int status = -1;
  json r = Replay(dir, file, status);
  EXPECT_EQ(r["replay"], "same") << r.dump();
  EXPECT_EQ(status, 0);
  EXPECT_GT(r.value("hashes", 0), 15);
  EXPECT_TRUE(r.value("sameBuild", false));

  // The look turns twice as far: the player differs at the first hash after it.
  long at = -1;
  e2e::RewriteLines(file, dir / "changed.rec", [&](json& j) {
    if (j.contains("dev"))
      for (json& ev : j["dev"])
        if (ev[0] == "motion" && ev[3] == 40.0) {
          ev[3] = 80.0;
          at = j["f"];
        }
  });
  ASSERT_GE(at, 0);
  r = Replay(dir, dir / "changed.rec", status);
  EXPECT_EQ(r["replay"], "differs") << r.dump();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(r["frame"], (at / 60 + 1) * 60) << r.dump();
  EXPECT_NE(std::find(r["differs"].begin(), r["differs"].end(), "player"), r["differs"].end()) << r.dump();

  // A menu click left out: the menus differ at the first hash after it.
  at = -1;
  e2e::RewriteLines(file, dir / "missing.rec", [&](json& j) {
    if (at < 0 && j.contains("dev") && j["dev"][0][0] == "motion" && j["f"].get<long>() > 0) {
      at = j["f"];
      j["dev"] = json::array();
    }
  });
  r = Replay(dir, dir / "missing.rec", status);
  EXPECT_EQ(r["replay"], "differs") << r.dump();
  EXPECT_EQ(r["frame"], (at / 60 + 1) * 60) << r.dump();
  EXPECT_NE(std::find(r["differs"].begin(), r["differs"].end(), "objects"), r["differs"].end()) << r.dump();

  // Another build's recording plays on with a warning, and the verdict says so.
  e2e::RewriteLines(file, dir / "other.rec", [](json& j) {
    if (j.contains("replay")) j["build"] = "0123456789abcdef";
  });
  r = Replay(dir, dir / "other.rec", status);
  EXPECT_EQ(r["replay"], "same") << r.dump();
  EXPECT_FALSE(r.value("sameBuild", true));
  EXPECT_NE(Slurp(dir / "stderr.txt").find("recorded by another build"), std::string::npos);

  // Killed mid-session (no end line): it replays as far as it got, and says so.
  std::string text = Slurp(file);
  text.erase(text.rfind("{\"f\""));
  std::ofstream(dir / "killed.rec") << text;
  r = Replay(dir, dir / "killed.rec", status);
  EXPECT_EQ(r["replay"], "same") << r.dump();
  EXPECT_TRUE(r.value("cutShort", false)) << r.dump();
  EXPECT_NE(Slurp(dir / "stderr.txt").find("without its end line"), std::string::npos);

  // A replay never writes the session's data over a folder in use.
  auto into =
      e2e::RunGame("--replay '" + file.string() + "' --data '" + (dir / "data").string() + "'", "", dir);
  EXPECT_EQ(into.status, 2);
  EXPECT_NE(Slurp(dir / "stderr.txt").find("needs an empty folder"), std::string::npos);
  fs::remove_all(dir);
}

TEST(WindowReplay, ASessionOnWallClockFrameTimesReplays) {
  auto dir = e2e::TempDir("window-replay-wall");
  auto file = dir / "session.rec";
  auto rec = RecordSession(dir, file, "--wall-clock");
  if (rec.status != 0 && Slurp(dir / "stderr.txt").find("cannot open the game window") != std::string::npos)
    GTEST_SKIP() << "no window: " << Slurp(dir / "stderr.txt");
  ASSERT_TRUE(rec.AllOk()) << Slurp(dir / "stderr.txt");
  std::set<double> steps;
  for (const json& j : Lines(file))
    if (j.contains("dt")) steps.insert(j["dt"].get<double>());
  EXPECT_GT(steps.size(), 10u) << "frame times from the wall clock";
  int status = -1;
  json r = Replay(dir, file, status);
  EXPECT_EQ(r["replay"], "same") << r.dump();
  EXPECT_EQ(status, 0);
  fs::remove_all(dir);
}

}  // namespace
