// Recorded runs through the real binary: an autoplayed level of every mode replays with equal
// world hashes, a changed input is found at the first hash after it, and a broken record file
// gets an error naming its line, not a crash.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/run_game.h"

namespace {

using nlohmann::json;

using e2e::Slurp;

// Records autoplayed levels to a file, replays the file in a second process and checks the
// verdict. Record and Replay wrap the two command lines, and both leave their error text in
// stderr.txt under the test's folder. Some tests edit the JSON lines of a good record between the
// two steps, and another writes broken records by hand. The exit status carries the result: 0 for
// a replay that matches, 1 for one that differs, 2 for a record that can't be used.
e2e::Run Record(const std::filesystem::path& dir, const std::string& level,
                const std::filesystem::path& file) {
  return e2e::RunGame("--autoplay " + level + " --seed 11 --record '" + file.string() + "'", "", dir);
}

e2e::Run Replay(const std::filesystem::path& dir, const std::filesystem::path& file) {
  return e2e::RunGame("--replay '" + file.string() + "'", "", dir);
}

class ReplayEveryMode : public testing::TestWithParam<const char*> {};

TEST_P(ReplayEveryMode, RecordedAutoplayReplaysWithEqualHashes) {
  std::string name = GetParam();
  // "Campaign:1" becomes "Campaign-1" for the folder name, while Record still gets the parameter
  // with its colon. A parameter without a colon would make find return npos and index outside the
  // string.
  name[name.find(':')] = '-';
  auto dir = e2e::TempDir("replay-" + name);
  auto file = dir / "run.rec";
  auto rec = Record(dir, GetParam(), file);
  ASSERT_EQ(rec.status, 0) << Slurp(dir / "stderr.txt");
  ASSERT_FALSE(rec.lines.empty());
  EXPECT_EQ(json::parse(rec.lines[0])["result"], "won");

  auto rep = Replay(dir, file);
  ASSERT_EQ(rep.lines.size(), 1u) << Slurp(dir / "stderr.txt");
  json r = json::parse(rep.lines[0]);
  EXPECT_EQ(r["replay"], "same") << rep.lines[0];
  // A replay that compared nothing could also report no difference, so more than three hashes are
  // required.
  EXPECT_GT(r["hashes"].get<int>(), 3);
  EXPECT_TRUE(r["sameBuild"].get<bool>());
  EXPECT_TRUE(r["sameContent"].get<bool>());
  EXPECT_EQ(rep.status, 0);
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplayEveryMode,
                         testing::Values("Campaign:1", "Adventure:1", "TrophyHunt:1", "Safari:1",
                                         "AnimalHunt:1", "SafariEscape:1", "DailyMission:1",
                                         "DailyMissionMenu:1"));

// The expected frame relies on integer division: a change at frame 130 gives (2 + 1) * 60 = 180. A
// change exactly on frame 120 also gives 180, so a hash on the changed frame itself is not
// expected to show it.
TEST(Replay, ChangedInputIsReportedAtTheFirstHashAfterIt) {
  auto dir = e2e::TempDir("replay-changed");
  auto file = dir / "run.rec";
  ASSERT_EQ(Record(dir, "Campaign:3", file).status, 0) << Slurp(dir / "stderr.txt");

  // The first turn of the view gets twice its value.
  long changedAt = -1;
  e2e::RewriteLines(file, dir / "changed.rec", [&](json& j) {
    if (changedAt < 0 && j.contains("in"))
      for (json& ev : j["in"])
        if (ev[0] == "axis" && ev[1] == "Mouse X" && ev[2].get<double>() != 0) {
          // Halves the turn, so 4 becomes 2. Zero turns were passed over above, because halving
          // them would change nothing.
          ev[2] = ev[2].get<double>() * 0.5;
          // Setting the frame also ends the search: the break leaves just this line's events, and
          // the test on changedAt skips the lines that follow.
          changedAt = j["f"];
          break;
        }
  });
  ASSERT_GE(changedAt, 0) << "the run never turned";

  auto rep = Replay(dir, dir / "changed.rec");
  ASSERT_EQ(rep.lines.size(), 1u) << Slurp(dir / "stderr.txt");
  json r = json::parse(rep.lines[0]);
  EXPECT_EQ(rep.status, 1);
  EXPECT_EQ(r["replay"], "differs");
  // Hashes fall every 60 frames: the first one after the changed frame.
  EXPECT_EQ(r["frame"], (changedAt / 60 + 1) * 60) << rep.lines[0];
  // The view belongs to the player's part of the hash, so that part must be among those listed;
  // others may differ too.
  EXPECT_NE(std::find(r["differs"].begin(), r["differs"].end(), "player"), r["differs"].end())
      << rep.lines[0];
  std::filesystem::remove_all(dir);
}

TEST(Replay, RecordsOfTheFirstVersionStillReplay) {
  auto dir = e2e::TempDir("replay-v1");
  auto file = dir / "run.rec";
  ASSERT_EQ(Record(dir, "Campaign:1", file).status, 0) << Slurp(dir / "stderr.txt");
  // As the first version wrote it: no kind, and hashes of four parts.
  e2e::RewriteLines(file, dir / "v1.rec", [](json& j) {
    // The header is recognised by its "replay" key and hash lines by "hash", so input lines pass
    // through unchanged.
    if (j.contains("replay")) {
      j["replay"] = 1;
      j.erase("kind");
    }
    if (j.contains("hash")) {
      json old;
      // Copying the named parts into a new object drops whatever else the hash holds, so the
      // replay must compare just the parts it finds.
      for (const char* part : {"counters", "creatures", "player", "time"}) old[part] = j["hash"][part];
      j["hash"] = old;
    }
  });
  auto rep = Replay(dir, dir / "v1.rec");
  ASSERT_EQ(rep.lines.size(), 1u) << Slurp(dir / "stderr.txt");
  EXPECT_EQ(json::parse(rep.lines[0])["replay"], "same") << rep.lines[0];
  std::filesystem::remove_all(dir);
}

TEST(Replay, BrokenRecordFilesGetAClearError) {
  const std::string header =
      R"({"replay":1,"seed":11,"dt":0.0166666,"build":"","content":"","clock":"","mode":"Campaign","level":1,"gun":6})";
  struct Case {
    const char* name;
    std::string text;
    // A piece of text that stderr must contain, not the whole message.
    const char* says;
  } cases[] = {
      {"empty", "", "empty file"},
      {"garbage", "\x01\x02 not json\n", "line 1: not a JSON object"},
      {"other version",
       R"({"replay":3})"
       "\n",
       "version 1"},
      {"bad level",
       R"({"replay":1,"seed":1,"dt":0.02,"mode":"Campaign","level":99,"gun":6})"
       "\n",
       "line 1"},
      {"unknown input",
       header + "\n" +
           R"({"f":3,"in":[["warp","Fire1",1]]})"
           "\n",
       "line 2"},
      {"falling frames",
       header + "\n" +
           R"({"f":9,"end":"won"})"
           "\n" +
           R"({"f":3,"end":"won"})"
           "\n",
       "line 3"},
      {"cut short",
       header + "\n" +
           R"({"f":3,"in":[["press","Fire1",1]]})"
           "\n",
       "cut short"},
      {"a window session's start scene this build lacks",
       R"({"replay":2,"kind":"window","seed":1,"scene":"Nowhere","screen":[640,360],"window":[640,360],)"
       R"("memory":100,"offline":false,"data":{}})"
       "\n"
       R"({"f":0,"dt":0.1})"
       "\n"
       R"({"f":3,"end":"closed"})"
       "\n",
       "no scene named 'Nowhere'"},
      {"bad hash",
       header + "\n" +
           R"({"f":60,"hash":{"time":"zz"}})"
           "\n",
       "not hex"},
  };
  auto dir = e2e::TempDir("replay-broken");
  for (const Case& c : cases) {
    auto file = dir / "broken.rec";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // replay opens it. Opening also truncates the file, leaving nothing of the case before.
    std::ofstream(file) << c.text;
    auto rep = Replay(dir, file);
    std::string err = Slurp(dir / "stderr.txt");
    EXPECT_EQ(rep.status, 2) << c.name;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.name << ": " << err;
  }
  auto rep = Replay(dir, dir / "missing.rec");
  EXPECT_EQ(rep.status, 2);
  EXPECT_NE(Slurp(dir / "stderr.txt").find("no such file"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
