// The human profile through the real binary: one seed gives one report line again and again,
// another seed plays differently, a recorded run replays frame for frame, and --seeds gives a
// line per level with its figures.
#include <gtest/gtest.h>

#include "e2e/run_game.h"

namespace {

using nlohmann::json;

TEST(HumanAutoplay, ASeedRepeatsItsRunAndItsRecordReplays) {
  auto dir = e2e::TempDir("human-seed");
  auto file = dir / "run.rec";
  auto play = [&](int seed, const std::string& extra) {
    auto run =
        e2e::RunGame("--autoplay Campaign:8 --profile human --seed " + std::to_string(seed) + extra, "", dir);
    EXPECT_FALSE(run.lines.empty()) << e2e::Slurp(dir / "stderr.txt");
    return run.lines.empty() ? std::string() : run.lines[0];
  };
  const std::string first = play(4, " --record '" + file.string() + "'");
  EXPECT_EQ(play(4, ""), first);
  EXPECT_NE(play(5, ""), first);
  auto rep = e2e::RunGame("--replay '" + file.string() + "'", "", dir);
  ASSERT_EQ(rep.lines.size(), 1u) << e2e::Slurp(dir / "stderr.txt");
  EXPECT_EQ(json::parse(rep.lines[0])["replay"], "same") << rep.lines[0];
  std::filesystem::remove_all(dir);
}

TEST(HumanAutoplay, SeedsReportOneLinePerLevelAndASummary) {
  auto dir = e2e::TempDir("human-seeds");
  auto run = e2e::RunGame("--autoplay AnimalHunt:1 --profile human --seeds 3 --jobs 2 --seed 1", "", dir);
  ASSERT_EQ(run.lines.size(), 2u) << e2e::Slurp(dir / "stderr.txt");
  json level = json::parse(run.lines[0]), summary = json::parse(run.lines[1]);
  EXPECT_EQ(level["mode"], "AnimalHunt");
  EXPECT_EQ(level["seeds"], 3);
  for (const char* field : {"winRate", "medianSeconds", "spreadSeconds", "shots", "accuracy", "damage",
                            "countdown", "clockShare", "difficulty"})
    EXPECT_TRUE(level.contains(field)) << field;
  EXPECT_GE(level["difficulty"].get<double>(), 0);
  EXPECT_LE(level["difficulty"].get<double>(), 1);
  EXPECT_EQ(summary["runs"], 3);
  std::filesystem::remove_all(dir);
}

// A report's child plays the very game the same seed plays alone (it once got a rounded time step).
TEST(HumanAutoplay, AReportsRunIsTheSameSeedPlayedAlone) {
  auto dir = e2e::TempDir("human-alone");
  auto alone = e2e::RunGame("--autoplay Adventure:19 --profile human --seed 202", "", dir);
  auto report = e2e::RunGame("--autoplay Adventure:19 --profile human --seed 202 --seeds 1", "", dir);
  ASSERT_FALSE(alone.lines.empty()) << e2e::Slurp(dir / "stderr.txt");
  ASSERT_FALSE(report.lines.empty()) << e2e::Slurp(dir / "stderr.txt");
  json one = json::parse(alone.lines[0]), line = json::parse(report.lines[0]);
  EXPECT_EQ(line["won"], one["result"] == "won" ? 1 : 0);
  EXPECT_EQ(line["shots"].get<double>(), one["shots"].get<double>()) << alone.lines[0] << "\n"
                                                                     << report.lines[0];
  EXPECT_NEAR(line["medianSeconds"].get<double>(), one["played"].get<double>(), 0.1);
  std::filesystem::remove_all(dir);
}

// A won race against the rival says when the player went ahead for good, and its report line
// takes its pace from there rather than from the countdown it always runs to the end.
TEST(HumanAutoplay, AWonRaceSaysWhenThePlayerWentAheadForGood) {
  auto dir = e2e::TempDir("human-race");
  auto run = e2e::RunGame("--autoplay DailyMission:2 --profile human --seed 3", "", dir);
  ASSERT_FALSE(run.lines.empty()) << e2e::Slurp(dir / "stderr.txt");
  json line = json::parse(run.lines[0]);
  ASSERT_EQ(line["result"], "won") << run.lines[0];
  ASSERT_TRUE(line.contains("leadAt")) << run.lines[0];
  EXPECT_GE(line["leadAt"].get<double>(), 0);
  EXPECT_LT(line["leadAt"].get<double>(), line["clockUsed"].get<double>() - 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
