/*
 * Checks curves measured by distance and the tweens that move or scale an object over time. The
 * path tests use a straight 10 m flight covered in 2 s, so the expected place is 5 m for each
 * second played, and they vary what interrupts or repeats it: pause, delay, loops, kill and
 * hiding. The attention tests run with game time stopped and watch a button's scale instead. Both
 * groups also check values straight after a call, with no frame in between, where the change has
 * to be immediate.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/curve.h"
#include "platform/animation/tween_attention.h"
#include "platform/animation/tween_path.h"
#include "platform/core/engine.h"

namespace {

constexpr double kDt = 1.0 / 60;

struct TweenFixture : ::testing::Test {
  eng::Engine engine;
  void Run(double seconds) {
    long n = std::lround(seconds / kDt);
    for (long i = 0; i < n; ++i) engine.Frame(kDt);
  }
};

void ExpectNear(const eng::Vec3& a, const eng::Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CurvePath, LengthsAndPointsOfKnownShapes) {
  eng::CurvePath line;
  // The points are unevenly spaced, 4 m and then 6 m. Position 7 must still come out at z = 7,
  // which holds only if the curve is measured by distance and not by waypoint count.
  line.Build({{0, 0, 0}, {0, 0, 4}, {0, 0, 10}}, false, eng::PathShape::CatmullRom);
  EXPECT_NEAR(line.Length(), 10, 1e-3);
  ExpectNear(line.PositionAt(7), {0, 0, 7}, 1e-2f);
  ExpectNear(line.TangentAt(3), {0, 0, 1});
  ExpectNear(line.PositionAt(-5), {0, 0, 0});   // clamped
  ExpectNear(line.PositionAt(50), {0, 0, 10});  // clamped

  eng::CurvePath square;
  // The closing side from the last point to the first counts too: 4 x 2 = 8. Distance 9 wraps to
  // 1, the middle of the first side, and distance 7 lies on the closing side, which heads towards
  // -Z.
  square.Build({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true, eng::PathShape::Linear);
  EXPECT_NEAR(square.Length(), 8, 1e-4);
  ExpectNear(square.PositionAt(9), {1, 0, 0});  // wraps
  ExpectNear(square.TangentAt(7), {0, 0, -1});

  // A smooth curve passes through every waypoint.
  std::vector<eng::Vec3> pts{{0, 0, 0}, {5, 0, 3}, {2, 2, 8}, {-4, 0, 9}};
  eng::CurvePath smooth;
  smooth.Build(pts, false, eng::PathShape::CatmullRom);
  // The parameter counts waypoints, so 2 means the third point. It is not a distance like the
  // argument of PositionAt.
  for (int i = 0; i < 4; ++i) ExpectNear(smooth.PointAtParameter(float(i)), pts[std::size_t(i)]);
  EXPECT_GT(smooth.Length(), 5.83f + 5.83f + 6.4f - 0.01f);  // at least the chords
}

struct PathTweenFixture : TweenFixture {
  eng::GameObject* bird = nullptr;
  eng::PathTween* path = nullptr;
  void SetUp() override {
    // Built inside a build scope, as scene builders do: enable hooks run once it is set up.
    eng::Engine::BuildScope scope(engine);
    bird = engine.CreateObject("Pteranodon");
    path = bird->AddComponent<eng::PathTween>();
    path->points = {{0, 10, 0}, {0, 10, 10}};
    path->shape = eng::PathShape::Linear;
    path->duration = 2;
    // Keeps the tween still when the scope closes, so that each test can change settings first and
    // start it with Play.
    path->autoPlay = false;
  }
};

TEST_F(PathTweenFixture, PauseFreezesThePositionAndPlayResumes) {
  int completions = 0;
  path->onComplete = [&] { ++completions; };
  path->Play();
  // No frame has run yet: Play itself puts the object at the start of the path.
  ExpectNear(bird->transform().position(), {0, 10, 0});
  Run(0.5);
  ExpectNear(bird->transform().position(), {0, 10, 2.5f}, 0.01f);

  path->Pause();
  EXPECT_FALSE(path->isPlaying());
  Run(1.0);
  ExpectNear(bird->transform().position(), {0, 10, 2.5f}, 0.01f);

  path->Play();
  // 0.5 s before the pause and 0.5 s after it make 1 s, so z = 5. The second that passed while
  // paused must not count.
  Run(0.5);
  ExpectNear(bird->transform().position(), {0, 10, 5}, 0.01f);
  // Takes the playing time to 2.5 s, beyond the 2 s duration. The extra frames also show that the
  // completion callback runs once and not on each later frame.
  Run(1.5);
  EXPECT_TRUE(path->isComplete());
  EXPECT_EQ(completions, 1);
  ExpectNear(bird->transform().position(), {0, 10, 10});
  // Play on a finished tween does nothing; Restart runs it again.
  path->Play();
  Run(0.5);
  ExpectNear(bird->transform().position(), {0, 10, 10});
  path->Restart();
  Run(0.5);
  ExpectNear(bird->transform().position(), {0, 10, 2.5f}, 0.01f);
}

TEST_F(PathTweenFixture, DelaySpeedAndOrientation) {
  path->speedBased = true;
  path->speed = 5;  // 10 m at 5 m/s: 2 s per run
  path->orientToPath = true;
  path->SetDelay(1);
  path->Play();
  // Still inside the 1 s delay, so the object waits at the start.
  Run(0.9);
  ExpectNear(bird->transform().position(), {0, 10, 0});
  Run(1.1);  // 1 s into the run
  ExpectNear(bird->transform().position(), {0, 10, 5}, 0.01f);
  ExpectNear(bird->transform().forward(), {0, 0, 1});
  // 3.05 s in total: 1 s of delay, 2 s of flight and a small margin.
  Run(1.05);
  EXPECT_TRUE(path->isComplete());
}

TEST_F(PathTweenFixture, YoyoLoopsComeBackFacingTheOtherWay) {
  // -1 repeats without end, which the check for still playing after two full legs relies on.
  path->loops = -1;
  path->loopType = eng::LoopType::Yoyo;
  path->orientToPath = true;
  path->Play();
  // 2 s out to z = 10, then 1 s back to z = 5. A single leg counts as a completed loop, so the
  // count is 1 although the object has not returned yet.
  Run(3);  // 1 s into the way back
  ExpectNear(bird->transform().position(), {0, 10, 5}, 0.01f);
  ExpectNear(bird->transform().forward(), {0, 0, -1});
  EXPECT_EQ(path->completedLoops(), 1);
  Run(1);
  ExpectNear(bird->transform().position(), {0, 10, 0}, 0.01f);
  EXPECT_TRUE(path->isPlaying());
}

TEST_F(PathTweenFixture, KillLeavesTheObjectWhereItIsAndPlayStartsAfresh) {
  path->Play();
  Run(1);
  eng::KillTweens(bird);  // a flying creature dies in the air
  EXPECT_TRUE(path->isKilled());
  Run(1);
  ExpectNear(bird->transform().position(), {0, 10, 5}, 0.01f);
  // After a kill, Play goes back to the start of the path. That differs from a paused tween, which
  // resumes, and from a finished one, which ignores Play.
  path->Play();
  ExpectNear(bird->transform().position(), {0, 10, 0});
}

TEST_F(PathTweenFixture, HiddenObjectsHoldTheirPlaceOnThePath) {
  path->Play();
  Run(0.5);
  bird->SetActive(false);
  Run(1);
  // Showing the object continues the tween by itself: no second Play is needed, and the hidden
  // second is not caught up.
  bird->SetActive(true);
  ExpectNear(bird->transform().position(), {0, 10, 2.5f}, 0.01f);
  Run(0.5);
  ExpectNear(bird->transform().position(), {0, 10, 5}, 0.01f);
}

TEST_F(TweenFixture, AutoPlayedCircuitStartsFromTheObject) {
  auto* jeep = engine.CreateObject("Jeep");
  jeep->transform().SetPosition({1, 0, 1});
  // Hidden until the path is described, because this tween keeps its default automatic start and
  // would otherwise begin with no points. Nothing in this test calls Play.
  jeep->SetActive(false);
  auto* p = jeep->AddComponent<eng::PathTween>();
  p->points = {{5, 0, 1}, {5, 0, 5}, {1, 0, 5}};
  p->shape = eng::PathShape::Linear;
  p->closed = true;
  // The object's own position (1, 0, 1) becomes the first corner. With the three points and the
  // closing side that makes a square of 4 m sides.
  p->startFromCurrent = true;
  p->duration = 4;  // 16 m around the square
  jeep->SetActive(true);
  EXPECT_NEAR(p->PathLength(), 16, 1e-3);
  Run(1.5);
  // At 4 m/s, 1.5 s is 6 m: one whole side and half of the next.
  ExpectNear(jeep->transform().position(), {5, 0, 3}, 0.02f);
  Run(2.5);
  EXPECT_TRUE(p->isComplete());
  ExpectNear(jeep->transform().position(), {1, 0, 1});
}

struct AttentionFixture : TweenFixture {
  eng::GameObject* button = engine.CreateObject("btnFire");
  // A size of 2 and not 1, so that a tween which restored or scaled from a plain 1 would be
  // caught.
  void SetUp() override { button->transform().localScale = {2, 2, 2}; }
  float ScaleX() const { return button->transform().localScale.x; }
};

TEST_F(AttentionFixture, PulseGrowsAndShrinksOnRealTimeAndKillRestoresTheSize) {
  auto* pulse = button->AddComponent<eng::PulseTween>();
  pulse->scale = 1.5f;
  pulse->duration = 0.5f;
  engine.time().timeScale = 0;  // the game is paused: the hint still pulses
  // Start values outside the possible range, so that the first frame replaces both. The loop lasts
  // 2 s, four times the duration, which is long enough to see both ends: 2 at rest and 2 x 1.5 = 3
  // at the peak.
  float lo = 100, hi = 0;
  for (int i = 0; i < 120; ++i) {
    engine.Frame(kDt);
    lo = std::min(lo, ScaleX());
    hi = std::max(hi, ScaleX());
  }
  EXPECT_NEAR(lo, 2.0f, 0.02f);
  EXPECT_NEAR(hi, 3.0f, 0.02f);
  EXPECT_TRUE(pulse->isPlaying());

  // Stops partway through a pulse, so that Kill has a changed size to undo. The size must be back
  // before another frame runs.
  Run(0.25);
  EXPECT_GT(ScaleX(), 2.1f);
  pulse->Kill();
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);

  // Switched on and played again, as the tutorial does.
  pulse->SetEnabled(false);
  pulse->SetEnabled(true);
  pulse->Play();
  Run(0.25);
  EXPECT_GT(ScaleX(), 2.1f);
  // Hiding the button mid-pulse puts it back to its size.
  button->SetActive(false);
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
}

TEST_F(AttentionFixture, PopupStartsHiddenOvershootsAndSettles) {
  // The popup starts when its object is shown, so the duration has to be set while it is hidden.
  button->SetActive(false);
  auto* pop = button->AddComponent<eng::PopupTween>();
  pop->duration = 0.4f;
  engine.time().timeScale = 0;
  button->SetActive(true);
  EXPECT_FLOAT_EQ(ScaleX(), 0.0f);
  float peak = 0;
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kDt);
    peak = std::max(peak, ScaleX());
  }
  // The peak must pass the final size of 2, since the popup overshoots before it settles. The
  // loop's 0.5 s leaves 0.1 s after the 0.4 s duration.
  EXPECT_GT(peak, 2.05f);
  EXPECT_TRUE(pop->isComplete());
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);

  // Shown again: pops again, from its own size (not from a half-grown one).
  button->SetActive(false);
  button->SetActive(true);
  // A quarter of the way through, the button is not yet at its own size. Kill must jump to the
  // full 2 and not keep the size it had reached.
  Run(0.1);
  pop->Kill();
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
  button->SetActive(false);
  button->SetActive(true);
  Run(0.5);
  EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
}

}  // namespace
