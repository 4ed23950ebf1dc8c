/*
 * Checks how routines and delayed calls are driven by engine frames. A test starts a routine on
 * the Steps component, which runs to its first wait at once; the fixture then steps the engine by
 * 1/60 s frames, and later steps run inside those. Routines leave marks in a shared list, so a
 * test reads its result from which marks are there after a given number of frames. Named calls and
 * messages are counted instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace {

using eng::Engine;

class Steps : public eng::Component {
  ENG_COMPONENT(Steps)
 public:
  std::vector<std::string> seen;
  int calls = 0;
  Steps() {
    // Registers the name that both Invoke and SendMessage look up; without it neither would reach
    // the counter.
    Expose("Ping", [this] { ++calls; });
  }

  eng::Routine GameWait(double s) {
    seen.push_back("game.begin");
    co_await eng::WaitSeconds(s);
    seen.push_back("game.end");
  }
  eng::Routine RealWait(double s) {
    co_await eng::WaitRealSeconds(s);
    seen.push_back("real.end");
  }
  // The end mark comes only after Inner has finished, which shows that the outer routine really
  // waits.
  eng::Routine Outer() {
    seen.push_back("outer.begin");
    co_await Inner();
    seen.push_back("outer.end");
  }
  eng::Routine Inner() {
    co_await eng::NextFrame();
    co_await eng::NextFrame();
    seen.push_back("inner.end");
  }
  eng::Routine Failing() {
    // Waiting first makes the throw happen inside engine.Frame rather than inside StartRoutine.
    co_await eng::NextFrame();
    throw std::runtime_error("step failed");
  }
};

struct RoutineTest : ::testing::Test {
  Engine engine;
  Steps* steps = nullptr;
  void SetUp() override { steps = engine.CreateObject("s")->AddComponent<Steps>(); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
  }
  bool Saw(const std::string& s) const {
    return std::find(steps->seen.begin(), steps->seen.end(), s) != steps->seen.end();
  }
};

TEST_F(RoutineTest, FirstStepRunsAtOnce) {
  steps->StartRoutine(steps->GameWait(1));
  EXPECT_TRUE(Saw("game.begin"));
  EXPECT_FALSE(Saw("game.end"));
}

TEST_F(RoutineTest, GameTimeStopsAtTimeScaleZeroButRealTimeRuns) {
  steps->StartRoutine(steps->GameWait(0.5));
  steps->StartRoutine(steps->RealWait(0.5));
  engine.time().timeScale = 0;
  // 60 frames are one real second, enough for the 0.5 s real wait, while scaled time stands still.
  Run(60);
  EXPECT_TRUE(Saw("real.end"));
  EXPECT_FALSE(Saw("game.end"));
  engine.time().timeScale = 1;
  // 29 frames are about 0.483 s and 31 about 0.517 s. Checking either side of 0.5 s keeps rounding
  // at frame 30 out of the result.
  Run(29);
  EXPECT_FALSE(Saw("game.end"));
  Run(2);
  EXPECT_TRUE(Saw("game.end"));
}

// In the background, or under an advert that pauses the app, neither clock moves: a
// real-time wait waits too, and each holder lets go on its own.
TEST_F(RoutineTest, HeldClocksStopGameAndRealTimeUntilEveryHolderLetsGo) {
  steps->StartRoutine(steps->GameWait(0.5));
  steps->StartRoutine(steps->RealWait(0.5));
  engine.SetAppPaused(true);
  engine.HoldClocks(Engine::ClockHold::Advert, true);
  Run(120);
  EXPECT_FALSE(Saw("real.end"));
  EXPECT_FALSE(Saw("game.end"));
  EXPECT_EQ(engine.time().time, 0);
  EXPECT_EQ(engine.time().unscaledTime, 0);
  // Device time ignores the holds: 120 frames at 1/60 s make 2 s.
  EXPECT_NEAR(engine.time().deviceTime, 2, 1e-9);
  engine.SetAppPaused(false);
  Run(60);
  EXPECT_FALSE(Saw("real.end")) << "the advert still holds them";
  engine.HoldClocks(Engine::ClockHold::Advert, false);
  Run(29);
  EXPECT_FALSE(Saw("real.end"));
  Run(2);
  EXPECT_TRUE(Saw("real.end"));
  EXPECT_TRUE(Saw("game.end"));
}

TEST_F(RoutineTest, WaitsResumeOnTheFrameTheTimeIsReached) {
  steps->StartRoutine(steps->GameWait(1.0));
  // The wait is due on frame 60 itself, not on the one after.
  Run(59);
  EXPECT_FALSE(Saw("game.end"));
  Run(1);
  EXPECT_TRUE(Saw("game.end"));
}

TEST_F(RoutineTest, NestedRoutineIsAwaited) {
  steps->StartRoutine(steps->Outer());
  // Inner waits two frames, so after one it is still suspended; both marks must be there within
  // the next three.
  Run(1);
  EXPECT_FALSE(Saw("inner.end"));
  Run(3);
  EXPECT_TRUE(Saw("inner.end"));
  EXPECT_TRUE(Saw("outer.end"));
}

TEST_F(RoutineTest, StoppingTheOuterRoutineEndsTheNestedOne) {
  auto id = steps->StartRoutine(steps->Outer());
  // Leaves Inner suspended halfway, so the stop has a nested routine to end as well.
  Run(1);
  steps->StopRoutine(id);
  Run(5);
  EXPECT_FALSE(Saw("inner.end"));
  EXPECT_FALSE(Saw("outer.end"));
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingStopsRoutinesButDisablingDoesNot) {
  steps->StartRoutine(steps->GameWait(0.1));
  steps->SetEnabled(false);
  Run(10);
  EXPECT_TRUE(Saw("game.end"));
  // The end mark from the first half would otherwise make the last check fail.
  steps->seen.clear();
  steps->SetEnabled(true);
  steps->StartRoutine(steps->GameWait(0.1));
  steps->gameObject()->SetActive(false);
  // Deactivating drops the routine at once, with no frame in between, and activating the object
  // again does not bring it back.
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
  steps->gameObject()->SetActive(true);
  Run(10);
  EXPECT_FALSE(Saw("game.end"));
}

TEST_F(RoutineTest, StopOneRoutine) {
  auto id = steps->StartRoutine(steps->GameWait(0.1));
  steps->StartRoutine(steps->RealWait(0.1));
  steps->StopRoutine(id);
  Run(10);
  EXPECT_FALSE(Saw("game.end"));
  EXPECT_TRUE(Saw("real.end"));
}

TEST_F(RoutineTest, AFailingStepIsLoggedAndEndsTheRoutine) {
  eng::Log::Clear();
  steps->StartRoutine(steps->Failing());
  // The first frame reaches the throw, which must not escape from engine.Frame; the routine is
  // dropped and the message logged.
  Run(2);
  EXPECT_EQ(engine.RunningRoutineCount(), 0u);
  auto lines = eng::Log::Last(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("step failed"), std::string::npos);
}

TEST_F(RoutineTest, DelayedCallsByNameOnGameTime) {
  steps->Invoke("Ping", 0.5);
  EXPECT_TRUE(steps->IsInvoking("Ping"));
  engine.time().timeScale = 0;
  Run(60);
  EXPECT_EQ(steps->calls, 0);
  engine.time().timeScale = 1;
  // The delay runs on scaled time, so the 60 stopped frames count for nothing and 31 running ones
  // pass 0.5 s.
  Run(31);
  EXPECT_EQ(steps->calls, 1);
  EXPECT_FALSE(steps->IsInvoking("Ping"));
  steps->Invoke("Ping", 0.1);
  steps->CancelInvoke("Ping");
  Run(10);
  EXPECT_EQ(steps->calls, 1);
  eng::Log::Clear();
  // An unknown name is accepted here and reported in the log when the call falls due, without
  // throwing.
  steps->Invoke("Missing", 0);
  Run(1);
  ASSERT_FALSE(eng::Log::Last(1).empty());
  EXPECT_NE(eng::Log::Last(1)[0].text.find("Missing"), std::string::npos);
}

TEST_F(RoutineTest, MessagesReachEveryReceiverAndNeedNone) {
  // A second receiver on the same object: one message must reach both.
  auto* other = steps->gameObject()->AddComponent<Steps>();
  steps->gameObject()->SendMessage("Ping");
  EXPECT_EQ(steps->calls, 1);
  EXPECT_EQ(other->calls, 1);
  steps->gameObject()->SendMessage("NobodyListens");
  steps->gameObject()->SetActive(false);
  steps->gameObject()->SendMessage("Ping");
  // Still 1, because an inactive object does not pass the message on.
  EXPECT_EQ(steps->calls, 1);
}

}  // namespace
