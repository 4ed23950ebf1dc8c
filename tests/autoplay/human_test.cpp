// The human profile's parts: a person's reaction, turn and aim (human_aim.h), what blocks the
// eye (human_sight.h) and the seeds report's figures (human_report.h).
#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/human_aim.h"
#include "autoplay/human_report.h"
#include "autoplay/human_sight.h"

namespace {

using autoplay::HumanAim;

constexpr float kDt = 1.0f / 60;

// Turns a view by what the hand does, towards a still target `start` degrees to the right.
struct Sweep {
  float reaction = -1;  // seconds before the view first moved
  float peak = 0;       // degrees a second
  float furthest = 0;   // the view's furthest point past the start, degrees
  float final = 0;      // where it ended after `seconds`
};
Sweep SweepTo(std::uint64_t seed, float start, float seconds = 2.5f) {
  HumanAim aim(seed);
  aim.NewTarget(start, 0);
  Sweep s;
  float view = 0;
  for (float t = 0; t < seconds; t += kDt) {
    HumanAim::Turn turn = aim.Follow(start - view, 0, 0, 0, 20, false, kDt);
    if (turn.h != 0 && s.reaction < 0) s.reaction = t;
    s.peak = std::max(s.peak, std::abs(turn.h));
    view += turn.h * kDt;
    s.furthest = std::max(s.furthest, view);
  }
  s.final = view;
  return s;
}

TEST(HumanAim, ReactsLateTurnsAtAPersonsSpeedOvershootsLongTurnsAndSettles) {
  int overshot = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Sweep s = SweepTo(seed, 120);
    EXPECT_GE(s.reaction, 0.25f - kDt) << seed;
    EXPECT_LE(s.reaction, 0.40f + kDt) << seed;
    EXPECT_LE(s.peak, 300.5f) << seed;
    EXPECT_GT(s.peak, 250) << seed;  // a long turn is a quick flick, not a crawl
    EXPECT_NEAR(s.final, 120, 1.5f) << seed;
    overshot += s.furthest > 121.5f;
    // A small correction is made without throwing the view past.
    EXPECT_LT(SweepTo(seed, 4).furthest, 4.8f) << seed;
  }
  EXPECT_GE(overshot, 15);
}

// How far the aim wanders, root mean square over a long look, in degrees.
float Wander(float distance, float drift, bool scopedStill) {
  HumanAim aim(7);
  double sum = 0;
  int n = 0;
  for (int k = 0; k < 6000; ++k) {
    aim.Follow(0, 0, drift, 0, distance, scopedStill, kDt);
    sum += aim.offH() * aim.offH();
    ++n;
  }
  return float(std::sqrt(sum / n));
}

TEST(HumanAim, AimWandersMoreForFarAndQuickTargetsAndLessThroughASteadyScope) {
  const float nearStill = Wander(10, 0, false), far = Wander(150, 0, false);
  EXPECT_GT(far, nearStill * 2);
  EXPECT_LT(Wander(150, 0, true), far * 0.6f);
  EXPECT_GT(Wander(10, 40, false), nearStill * 2);
  EXPECT_LT(nearStill, 0.3f);  // a still target close by is hit nearly every time
}

TEST(HumanAim, FiresOnlyOnceTheViewRestsOnTheTargetAndNotFasterThanAFinger) {
  HumanAim aim(3);
  aim.NewTarget(0.1f, 0);
  std::vector<float> shots;
  for (float t = 0; t < 4; t += kDt) {
    aim.Follow(0, 0, 0, 0, 15, false, kDt);
    if (aim.Fire(0, 0, kDt)) shots.push_back(t);
  }
  ASSERT_GE(shots.size(), 4u);
  EXPECT_GT(shots.front(), 0.5f);  // the eye finds it, then the aim steadies
  for (std::size_t k = 1; k < shots.size(); ++k) EXPECT_GE(shots[k] - shots[k - 1], 0.5f - kDt);
  // Far off the target: no shot.
  HumanAim away(3);
  bool fired = false;
  for (float t = 0; t < 2; t += kDt) {
    away.Follow(20, 0, 0, 0, 15, false, kDt);
    fired |= away.Fire(20, 0, kDt);
  }
  EXPECT_FALSE(fired);
}

TEST(HumanSight, ASphereBlocksOnlyWhatIsBehindItOnTheLine) {
  const autoplay::Occluder rock{{0, 0, 10}, 1, nullptr};
  struct Case {
    eng::Vec3 point;
    bool blocked;
  } cases[] = {
      {{0, 0, 20}, true},      // straight behind
      {{0, 0, 5}, false},      // in front of it
      {{5, 0, 20}, false},     // beside the line
      {{0, 0, 10.5f}, false},  // touching it: still shows
      {{0, 0, -20}, false},    // behind the eye
  };
  for (const Case& c : cases)
    EXPECT_EQ(autoplay::Blocks(rock, {0, 0, 0}, c.point), c.blocked) << c.point.x << "," << c.point.z;
}

TEST(SeedsReport, FiguresAndDifficultyOfARunSet) {
  using autoplay::RunLine;
  const autoplay::LevelRef level{Mode::Campaign, 4};
  // Four wins in 30 to 60 s of a 120 s countdown, one loss; 20 shots, 15 hits; one bite of 50.
  std::vector<RunLine> runs = {{true, true, 30, 24, 4, 3, 200, 0},
                               {true, true, 40, 36, 4, 3, 200, 0},
                               {true, true, 50, 48, 4, 3, 150, 50},
                               {true, true, 60, 60, 4, 3, 200, 0},
                               {false, true, 90, 120, 4, 3, 0, 200}};
  autoplay::LevelSummary s = autoplay::Summarise(level, runs, 120);
  EXPECT_EQ(s.won, 4);
  EXPECT_DOUBLE_EQ(s.winRate, 0.8);
  EXPECT_DOUBLE_EQ(s.medianSeconds, 45);
  EXPECT_DOUBLE_EQ(s.spreadSeconds, 15);
  EXPECT_DOUBLE_EQ(s.clockShare, 0.35);
  EXPECT_DOUBLE_EQ(s.accuracy, 0.75);
  EXPECT_NEAR(s.difficulty, 0.45 * 0.2 + 0.30 * 0.35 + 0.15 * 0 + 0.10 * 0.25, 1e-9);

  // Never won: as hard as the index goes but for the bites and misses.
  autoplay::LevelSummary lost = autoplay::Summarise(level, {{false, false, 120, 120, 2, 0, 0, 200}}, 120);
  EXPECT_NEAR(lost.difficulty, 0.45 + 0.30 + 0.15 + 0.10, 1e-9);
  EXPECT_EQ(lost.noVerdict, 1);
  EXPECT_EQ(s.noVerdict, 0);
  // Won at once without a shot missed: near zero.
  EXPECT_LT(autoplay::Summarise(level, {{true, true, 3, 3, 1, 1, 200, 0}}, 120).difficulty, 0.01);
  // A race runs to the countdown's end: its pace is the share used until the player went ahead
  // of the rival for good, read from the run's line.
  RunLine race = autoplay::ReadRunLine(R"({"result":"won","played":150,"clockUsed":150,"leadAt":30})");
  EXPECT_DOUBLE_EQ(autoplay::Summarise(level, {race}, 150).clockShare, 0.2);
  race.leadAt = -1;  // a line without it (no rival): the countdown used
  EXPECT_DOUBLE_EQ(autoplay::Summarise(level, {race}, 150).clockShare, 1.0);
  // A report line that is not one reads as a lost run.
  EXPECT_FALSE(autoplay::ReadRunLine("exited 1 without a result").verdict);
  EXPECT_TRUE(autoplay::ReadRunLine(R"({"result":"lost","played":3})").verdict);
}

}  // namespace
