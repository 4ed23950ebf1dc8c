// Objective tracking: the win two seconds after the target, the countdown and its loss, escape
// volumes and the shared budget, waves, and the daily-mission variants.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "gameplay/game_status.h"
#include "gameplay/mini_scene.h"
#include "state/progress_store.h"

namespace {

// Drives a MiniScene frame by frame. A test builds the scene, lets the first frames set it up,
// changes fields on the live components, adds kills, and then reads the outcome from gm->once and
// the static GameCompleteState.
class Objective : public GameTest {
 protected:
  // The fixture owns the scene, so the returned reference is good until the next Build or the end
  // of the test. The mode and level are chosen before the scene is constructed.
  MiniScene& Build(Mode m, int level, int target = 3) {
    ChooseLevel(m, level);
    scene = std::make_unique<MiniScene>(E(), target);
    return *scene;
  }
  // Raises the static counter directly, with no creature involved. All n kills land between two
  // frames, so the tracker sees a single jump.
  void Kill(int n = 1) { DinoCountScript::dinoCount += n; }
  // Runs frames, at most `seconds` of them, until the controller has taken its end call. A loss
  // loads the result scene on the next frame and the controller goes with it, so it is looked
  // at while it is still there.
  bool RunUntilEnded(double seconds) {
    // A Ref instead of a plain pointer, because the controller can be destroyed while frames run;
    // the Ref then tests false and the loop stops.
    eng::Ref<GameManagerScript> gm(scene->gm);
    // Converts seconds to frames at 60 a second, rounded to the nearest: 1.2 s is 72 frames. The
    // flag is tested before each frame, so the loop stops right after the one that set it.
    for (int n = int(seconds * 60 + 0.5); n > 0 && gm && !gm->once; --n) Frames(1);
    return gm && gm->once;
  }
  // A budget of `chances` escapes shared by two escape volumes.
  std::pair<CombineEscapeCount*, std::array<TriggerGameOver*, 2>> SharedBudget(int chances) {
    auto* budget = E().CreateObject("budget")->AddComponent<CombineEscapeCount>();
    // The number of escapes that are tolerated: with 1, the first escape leaves 0 and the second
    // loses.
    budget->tEscapedCount = chances;
    std::array<TriggerGameOver*, 2> vols;
    for (auto*& v : vols) {
      v = E().CreateObject("escape")->AddComponent<TriggerGameOver>();
      // Makes the volume charge its escapes to the shared budget; noOfChances is left alone here.
      v->combineCountLevel = true;
    }
    return {budget, vols};
  }
  std::unique_ptr<MiniScene> scene;
};

TEST_F(Objective, TargetReachedWinsTwoSecondsLater) {
  MiniScene& s = Build(Mode::Campaign, 3, 3);
  Frames(3);  // set-up, then the tracker's own start
  DinoCountScript& d = s.Tracker(Mode::Campaign, 3);
  ASSERT_TRUE(d.started());
  Kill(2);
  Frames(1);
  EXPECT_EQ(s.killText->text, "2");
  // Two flags share a name: the tracker's once says the objective is settled, the controller's
  // that the level has ended. The test needs both, since the delay lies between them.
  EXPECT_FALSE(d.once);
  Kill();
  Frames(1);
  EXPECT_EQ(s.killText->text, "3");
  EXPECT_TRUE(d.once);
  // The checks at 1.9 s and 2.1 s bracket the two-second delay, so the test does not depend on the
  // exact frame.
  RunFor(1.9);
  EXPECT_FALSE(s.gm->once);
  RunFor(0.2);
  EXPECT_TRUE(s.gm->once);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameComplete);
}

TEST_F(Objective, TheTestIsEqualityNotAtLeast) {
  MiniScene& s = Build(Mode::Campaign, 3, 3);
  Frames(3);
  Kill(4);  // two kills in one frame jump past the target
  // Longer than the two-second delay, so a win that was merely late would show up here.
  RunFor(3);
  EXPECT_FALSE(s.Tracker(Mode::Campaign, 3).once);
  EXPECT_FALSE(s.gm->once);
}

TEST_F(Objective, TimeOutInsideTheWinDelayLoses) {
  MiniScene& s = Build(Mode::Campaign, 3, 3);
  Frames(3);
  s.timer->minutes = 0;
  // One second left is shorter than the win delay, so the loss arrives while the win is still
  // pending, and it is the loss that must stand.
  s.timer->seconds = 1.0f;
  Kill(3);
  Frames(1);
  ASSERT_TRUE(s.Tracker(Mode::Campaign, 3).once);
  EXPECT_TRUE(RunUntilEnded(1.2));  // the countdown runs out, then its loss follows a frame later
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
  EXPECT_DOUBLE_EQ(E().time().timeScale, 0.0);
  // Frames still advance with the time scale at 0, which is how the result scene gets loaded after
  // the game has been frozen.
  Frames(1);
  EXPECT_EQ(E().activeSceneName(), "GameCompleteScene");
}

TEST_F(Objective, CountdownTextAndItsLossOneFrameLate) {
  MiniScene& s = Build(Mode::Campaign, 3);
  Frames(1);
  s.timer->minutes = 0;
  // One frame takes about 0.017 s off, and 44.98 still rounds to 45.
  s.timer->seconds = 45;
  Frames(1);
  EXPECT_EQ(s.counterText->text, "00:45");
  s.timer->minutes = 1;
  s.timer->seconds = 0;
  Frames(1);
  EXPECT_EQ(s.counterText->text, "00:59");  // 1:00 shows 00:59 from its first frame
  s.timer->minutes = 0;
  // Less than two frames: the first leaves about 0.013 s, which shows as 00:00 without ending the
  // countdown, and the second takes it below zero.
  s.timer->seconds = 0.03f;
  Frames(1);
  EXPECT_EQ(s.counterText->text, "00:00");
  EXPECT_FALSE(s.timer->timeOver);
  Frames(1);  // the minutes drop below zero
  EXPECT_TRUE(s.timer->timeOver);
  EXPECT_EQ(s.counterText->text, "00:00");  // never "-01:59"
  EXPECT_FALSE(s.gm->once);
  Frames(1);  // the loss comes on the next frame
  EXPECT_TRUE(s.gm->once);
  EXPECT_EQ(s.counterText->text, "00:00");
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
  EXPECT_EQ(GameCompleteState::reason, GameOverReason::TimeUp);
}

TEST(TimerFormat, TwoDigitsRounded) {
  EXPECT_EQ(Timer::Format(0, 45), "00:45");
  // The half is a deliberate case: 44.5 must become 45, whereas rounding halves to the even number
  // would give 44.
  EXPECT_EQ(Timer::Format(3, 44.5f), "03:45");
  EXPECT_EQ(Timer::Format(12, 7.4f), "12:07");
  // Format itself does not hide a negative time, so keeping "-01:59" off the screen is up to the
  // countdown, as the test above requires.
  EXPECT_EQ(Timer::Format(-1, 59), "-01:59");
  EXPECT_EQ(Timer::Format(100, 0), "100:00");
  // Values no countdown reaches by itself are held, never wrapped.
  EXPECT_EQ(Timer::Format(1e30f, 0), "1000000000:00");
  // Seconds of -0.4 round to zero and must not leave a second minus sign behind.
  EXPECT_EQ(Timer::Format(-1e30f, -0.4f), "-1000000000:00");
  // Infinity stops at the same limit as 1e30, a value that still fits a 32-bit integer, and
  // seconds that are not a number show as 00.
  EXPECT_EQ(Timer::Format(std::numeric_limits<float>::infinity(), std::nanf("")), "1000000000:00");
}

TEST_F(Objective, CountdownReportsItsLossOnce) {
  MiniScene& s = Build(Mode::Campaign, 3);
  Frames(1);
  // Set by hand to skip the countdown and look only at the frame that reports the loss.
  s.timer->timeOver = true;
  Frames(1);
  // The timer's Once reads the other way round from the once flags: true means the loss can still
  // be reported, false that it is spent.
  EXPECT_FALSE(s.timer->Once);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
}

// Escape volumes -----------------------------------------------------------------------------

eng::GameObject* Creature(eng::Engine& e, const char* tag) {
  auto* c = e.CreateObject("creature");
  // Only the root gets the tag. A volume entered by the child hit zone therefore has to look up to
  // the root to know what has arrived.
  c->tag = tag;
  e.CreateObject("hitZone", c);
  return c;
}

TEST_F(Objective, EscapeVolumeToleratesItsChances) {
  MiniScene& s = Build(Mode::Campaign, 6);
  Frames(3);
  auto* vol = E().CreateObject("escape")->AddComponent<TriggerGameOver>();
  // Two escapes are tolerated, 2 to 1 to 0, and the third one loses.
  vol->noOfChances = 2;
  for (int k = 0; k < 2; ++k) {
    auto* c = Creature(E(), "Herbivorous");
    vol->Entered(c->transform().GetChild(0).gameObject());  // a hit zone enters: its root leaves
    EXPECT_FALSE(c->activeSelf());
    EXPECT_FALSE(s.gm->once);
  }
  auto* other = Creature(E(), "Player");
  // Comes with no chances left, so if the player counted as an escape the level would already be
  // lost here.
  vol->Entered(other);
  EXPECT_TRUE(other->activeSelf());  // only creatures escape
  EXPECT_EQ(vol->noOfChances, 0);
  vol->Entered(Creature(E(), "Carnivorous"));
  // No frame has run since Entered, so a volume with its own chances ends the level within the
  // call.
  EXPECT_TRUE(s.gm->once);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
  EXPECT_EQ(GameCompleteState::reason, GameOverReason::Escaped);
}

TEST_F(Objective, ACreatureEnteringWithSeveralHitZonesEscapesOnce) {
  MiniScene& s = Build(Mode::Campaign, 6);
  Frames(3);
  auto* vol = E().CreateObject("escape")->AddComponent<TriggerGameOver>();
  // With a single chance, counting the second zone as another escape would lose the level, so the
  // last two checks would catch it.
  vol->noOfChances = 1;
  auto* c = Creature(E(), "Carnivorous");
  E().CreateObject("secondZone", c);
  // Both zones reach the volume in the same physics step.
  vol->Entered(c->transform().GetChild(0).gameObject());
  vol->Entered(c->transform().GetChild(1).gameObject());
  EXPECT_EQ(vol->noOfChances, 0);
  EXPECT_FALSE(s.gm->once);
}

TEST_F(Objective, SharedBudgetCountsEscapesAnywhere) {
  MiniScene& s = Build(Mode::Campaign, 6);
  Frames(3);
  auto [budget, vols] = SharedBudget(1);
  vols[0]->Entered(Creature(E(), "Herbivorous"));
  // The budget is read after a frame has run, unlike a volume's own chances, which the tests above
  // read straight after Entered.
  Frames(1);
  EXPECT_EQ(budget->tEscapedCount, 0);
  EXPECT_FALSE(s.gm->once);
  vols[1]->Entered(Creature(E(), "Herbivorous"));
  Frames(1);
  EXPECT_TRUE(s.gm->once);
  // This flag is static and shared by every volume, so it must be cleared once the escape has been
  // counted.
  EXPECT_FALSE(CombineEscapeCount::updateCount);
}

TEST_F(Objective, SharedBudgetCountsEveryEscapeOfOneFrame) {
  MiniScene& s = Build(Mode::Campaign, 6);
  Frames(3);
  auto [budget, vols] = SharedBudget(1);
  // Two creatures of a herd reach the two exits in the same physics step.
  vols[0]->Entered(Creature(E(), "Herbivorous"));
  vols[1]->Entered(Creature(E(), "Herbivorous"));
  Frames(1);
  // 1 - 2 = -1: both escapes are taken off. Counting only one per frame would leave 0, and the
  // level would go on.
  EXPECT_EQ(budget->tEscapedCount, -1);
  EXPECT_TRUE(s.gm->once);
  EXPECT_EQ(CombineEscapeCount::pendingEscapes, 0);
}

// Both thresholds start at 3 and 6 in the test, so a value below those means the escape lowered
// it.
struct WaveCountCase {
  int killsBefore;
  bool singleWave;
  int first, second;  // thresholds after the escape
};

// Objective is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AlterWaveCount : public Objective, public ::testing::WithParamInterface<WaveCountCase> {};

TEST_P(AlterWaveCount, EscapesLowerTheThresholdsOfTheCreaturesLeft) {
  const WaveCountCase& c = GetParam();
  MiniScene& s = Build(Mode::Campaign, 6);
  Frames(3);
  DinoCountScript& d = s.Tracker(Mode::Campaign, 6);
  d.dinosUntil1stWave = 3;
  d.dinosUntil2ndWave = 6;
  d.butSingleWave = c.singleWave;
  DinoCountScript::dinoCount = c.killsBefore;
  auto* vol = E().CreateObject("escape")->AddComponent<TriggerGameOver>();
  // Enough chances that the single escape cannot lose the level.
  vol->noOfChances = 5;
  vol->alterWaveCount = true;
  vol->dinoCountRef = &d;
  // The thresholds change within this call; no frame is run before they are read.
  vol->Entered(Creature(E(), "Carnivorous"));
  EXPECT_EQ(d.dinosUntil1stWave, c.first);
  EXPECT_EQ(d.dinosUntil2ndWave, c.second);
}

// With 0 or 2 kills the first wave is still to come, so both thresholds drop by one, to 2 and 5.
// With 3 kills it has been reached and stays at 3, and only the second drops. In single-wave mode
// 4 kills are past the only wave, so nothing changes, while 1 kill still lowers both.
INSTANTIATE_TEST_SUITE_P(Table, AlterWaveCount,
                         ::testing::Values(WaveCountCase{0, false, 2, 5}, WaveCountCase{2, false, 2, 5},
                                           WaveCountCase{3, false, 3, 5}, WaveCountCase{4, true, 3, 6},
                                           WaveCountCase{1, true, 2, 5}));

// Waves --------------------------------------------------------------------------------------

TEST_F(Objective, WavesReleaseAtTheirKillCountsAndMoveTheJeep) {
  MiniScene& s = Build(Mode::Safari, 4, 6);
  Frames(1);
  DinoCountScript& d = s.Tracker(Mode::Safari, 4);
  auto* w1 = E().CreateObject("firstWave_0");
  auto* w2 = E().CreateObject("secondWave_0");
  auto* c1 = E().CreateObject("firstWaveCollider");
  auto* c2 = E().CreateObject("SecondWaveCollider");
  // All start inactive, so an active object later on proves that the tracker released it.
  for (auto* o : {w1, w2, c1, c2}) o->SetActive(false);
  d.isMultiMission = true;
  d.isSafari = true;
  d.firstWave = {w1};
  d.secondWave = {w2};
  d.firstWaveCollider = c1;
  d.SecondWaveCollider = c2;
  // Both thresholds lie below the target of 6, so the level is not won while the waves are being
  // tested.
  d.dinosUntil1stWave = 2;
  d.dinosUntil2ndWave = 4;
  d.haltPoint1stWave = 5;
  d.haltPoint2ndWave = 6;
  d.jeepAiRef = s.jeepAi;
  Frames(2);
  EXPECT_EQ(s.jeepAi->stoppingPoint, 7);  // Safari level 4's first halt
  Kill(2);
  Frames(1);
  EXPECT_TRUE(w1->activeSelf());
  EXPECT_TRUE(c1->activeSelf());
  EXPECT_EQ(s.jeepAi->stoppingPoint, 5);
  EXPECT_TRUE(s.jeepAi->continueAgain);
  EXPECT_EQ(d.interMission, DinoCountScript::InterMission::Second);
  EXPECT_FALSE(w2->activeSelf());
  s.jeepAi->continueAgain = false;
  // The thresholds are totals since the start of the level: this makes 4 kills in all, not 2
  // counted from the first wave.
  Kill(2);
  Frames(1);
  EXPECT_TRUE(w2->activeSelf());
  // The second wave's collider replaces the first one, so the two are not active together.
  EXPECT_FALSE(c1->activeSelf());
  EXPECT_TRUE(c2->activeSelf());
  EXPECT_EQ(s.jeepAi->stoppingPoint, 6);
  EXPECT_EQ(d.interMission, DinoCountScript::InterMission::Finished);
}

TEST_F(Objective, SingleWaveAndStaticJeep) {
  MiniScene& s = Build(Mode::Safari, 1, 4);
  Frames(1);
  DinoCountScript& d = s.Tracker(Mode::Safari, 1);
  auto* w1 = E().CreateObject("firstWave_0");
  w1->SetActive(false);
  d.isMultiMission = true;
  d.butSingleWave = true;
  d.isSafari = true;
  d.firstWaveIsJeepStatic = true;
  d.firstWave = {w1};
  d.dinosUntil1stWave = 1;
  d.jeepAiRef = s.jeepAi;
  Frames(2);
  // Read after the tracker has started and set the level's first halt; the wave must leave that
  // value alone.
  int halt = s.jeepAi->stoppingPoint;
  Kill();
  Frames(1);
  EXPECT_TRUE(w1->activeSelf());
  EXPECT_EQ(s.jeepAi->stoppingPoint, halt);
  EXPECT_FALSE(s.jeepAi->continueAgain);
  // With a single wave the state goes straight to Finished and never waits for a second one.
  EXPECT_EQ(d.interMission, DinoCountScript::InterMission::Finished);
}

TEST_F(Objective, LoopingJeepAndItsSpeed) {
  MiniScene& s = Build(Mode::Safari, 2);
  DinoCountScript& d = s.Tracker(Mode::Safari, 2);
  d.jeepAiRef = s.jeepAi;
  d.jeepLoopPath = true;
  d.alterJeepSpeed = true;
  d.speedValue = 7.5f;
  // No kills are added: the loop and the speed are both applied while the tracker starts.
  Frames(3);
  EXPECT_TRUE(s.jeepAi->dontStop);
  EXPECT_FLOAT_EQ(s.jeepAgent->speed, 7.5f);
}

// Daily missions -----------------------------------------------------------------------------

TEST_F(Objective, TargetBaseMissionWinsAtItsNumber) {
  // The scene is built with a target of 99, so a win at 3 can only come from the numbers set on
  // the tracker below.
  MiniScene& s = Build(Mode::DailyMission, 1, 99);
  DinoCountScript& d = s.Tracker(Mode::DailyMission, 1);
  d.DailyMission = true;
  d.TargetBase = true;
  d.NumberOfTargets = 3;
  d.thiscount = 3;
  // The 30 seconds keep the minutes at 2 during the start-up frames; from 2:00 the first frame
  // would already drop them to 1.
  d.timer = {2, 30};
  d.TotalDinos = s.lm->totalDinos;
  Frames(3);
  EXPECT_FLOAT_EQ(s.timer->minutes, 2);
  EXPECT_EQ(s.lm->totalDinos->text, "/ 3");
  Kill(3);
  RunFor(2.1);
  EXPECT_TRUE(s.gm->once);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameComplete);
}

TEST_F(Objective, HiddenCreaturesComeInOnePerKillPastTheThreshold) {
  MiniScene& s = Build(Mode::DailyMissionMenu, 2, 10);
  DinoCountScript& d = s.Tracker(Mode::DailyMissionMenu, 2);
  d.DailyMission = true;
  d.TargetBase = true;
  d.NumberOfTargets = 10;
  // Kills have to exceed this number, not just reach it, and each release raises it by one. The
  // third kill passes 2 and brings in the first creature, making it 3; the fourth passes 3 and
  // brings in the second, making it 4.
  d.SpawnDinosAfterKills = 2;
  d.timer = {5, 0};
  d.TotalDinos = s.lm->totalDinos;
  std::vector<eng::GameObject*> hidden;
  for (int k = 0; k < 3; ++k) {
    hidden.push_back(E().CreateObject("DinosInHierarchy_" + std::to_string(k)));
    hidden.back()->SetActive(false);
    d.DinosInHierarchy.push_back(hidden.back());
  }
  Frames(3);
  Kill(2);
  // A second frame shows that standing exactly on the threshold releases nothing, however long it
  // lasts.
  Frames(2);
  EXPECT_FALSE(hidden[0]->activeSelf());
  Kill();
  Frames(1);
  EXPECT_TRUE(hidden[0]->activeSelf());
  EXPECT_FALSE(hidden[1]->activeSelf());
  Kill();
  Frames(1);
  EXPECT_TRUE(hidden[1]->activeSelf());
  EXPECT_FALSE(hidden[2]->activeSelf());
  EXPECT_EQ(d.SpawnDinosAfterKills, 4);
  EXPECT_EQ(d.n, 2);
}

class RivalHunter : public Objective {
 protected:
  DinoCountScript& Mission() {
    MiniScene& s = Build(Mode::DailyMission, 3, 5);
    DinoCountScript& d = s.Tracker(Mode::DailyMission, 3);
    d.DailyMission = true;
    d.FriendAI = true;
    // The rival scores at 4, 8 and 12 s. A fourth score would fall due at 16 s, just as the
    // countdown ends, so the tests compare against 3.
    d.DummyTime = 4;
    d.timer = {0, 16};
    d.TargetedText = E().CreateObject("TargetedText");
    d.AIKilledDinosObject = E().CreateObject("AIKilledDinosObject");
    // Hidden at first, so the test can see the tracker show it when the mission starts.
    d.AIKilledDinosObject->SetActive(false);
    d.AIKilledDinosText = d.AIKilledDinosObject->AddComponent<eng::Text>();
    return d;
  }
};

TEST_F(RivalHunter, MoreKillsThanTheRivalAtTheLastSecondWins) {
  DinoCountScript& d = Mission();
  Frames(3);
  EXPECT_FALSE(d.TargetedText->activeSelf());
  EXPECT_TRUE(d.AIKilledDinosObject->activeSelf());
  EXPECT_EQ(d.AIKilledDinosText->text, "0");
  Kill(4);
  RunFor(14.2);  // the rival scores every 4 s: 3 by now, 1.8 s left
  EXPECT_EQ(d.AIKilledDinos, 3);
  EXPECT_EQ(d.AIKilledDinosText->text, "3");
  // Being ahead, 4 against 3, settles nothing before the last second.
  EXPECT_FALSE(d.once);
  RunFor(1.0);  // the last second
  EXPECT_TRUE(d.once);
  EXPECT_FALSE(scene->timer->Once);  // the countdown's loss is suppressed
  // Covers both the end of the countdown, under a second away, and the two-second win delay, which
  // ends after it. Without the suppressed loss, the countdown would get there first.
  RunFor(3);
  EXPECT_TRUE(scene->gm->once);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameComplete);
}

TEST_F(RivalHunter, ATieIsLostWhenTheCountdownEnds) {
  DinoCountScript& d = Mission();
  Frames(3);
  Kill(3);
  // The three start-up frames and 15.2 s leave about 0.75 s of the 16.
  RunFor(15.2);  // into the last second: 3 against 3 decides nothing
  EXPECT_EQ(d.AIKilledDinos, 3);
  EXPECT_FALSE(d.once);
  EXPECT_FALSE(scene->gm->once);
  EXPECT_TRUE(RunUntilEnded(2));
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
}

TEST_F(RivalHunter, FewerKillsFailsAndTheCountdownLoses) {
  DinoCountScript& d = Mission();
  Frames(3);
  Kill(2);
  RunFor(15.2);
  // The tracker's once means the comparison has been made, not that it was won; here it is set
  // with 2 kills against 3.
  EXPECT_TRUE(d.once);
  // Still true, so the countdown can report its loss when it runs out; compare the winning case,
  // where it is cleared.
  EXPECT_TRUE(scene->timer->Once);
  RunFor(2);
  // Only the static result is read, because the controller goes away with the scene once the loss
  // loads the result scene.
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
}

}  // namespace
