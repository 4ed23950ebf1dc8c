// The jeep ride: halting at the stopping points, releases, looping, the Safari Escape seat,
// the creature chasing the jeep, the opening motion and the environment tiles.
#include <cmath>

#include "creature_fixture.h"
#include "creatures/check_player_col.h"
#include "creatures/dino_cut_scene_follow.h"
#include "creatures/dummy_motion.h"
#include "creatures/enviro_reposition.h"
#include "platform/animation/animator.h"
#include "platform/animation/tween_path.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/visual/render_settings.h"
#include "scenes/jeep_template.h"
#include "scenes/level_content.h"
#include "state/progress_store.h"

namespace {

// Steps the jeep, its seat, its pursuer, the opening motion and the environment tiles frame by
// frame, and checks their state at chosen times. Jeep() bakes ground, lays a route, fills in the
// settings while the jeep is inactive and then activates it; tests advance it with Frames, RunFor
// or RunUntilHalted and measure with FlatTo. Requests are plain flags such as continueAgain, Now
// and rePosition, which the component clears once it has acted, so a test sets one, runs frames
// and reads it back. Chaser and Tiles build their own objects instead of calling Jeep().
class JeepRide : public CreatureTest {
 protected:
  // The jeep at the origin on a route of points every 12 m along +x.
  jeep_template::JeepParts Jeep(int stoppingPoint, int points = 6, bool dontStop = false) {
    // The mesh reaches 120 m from the origin, so the last of six points, at 12 * 6 = 72 m, lies
    // well on it; a much longer route needs a larger bake.
    BakeGround(240);
    std::vector<eng::Vec3> pts;
    for (int i = 0; i < points; ++i) pts.push_back({12.0f * float(i + 1), 0, 0});
    route = jeep_template::BuildRoute(E(), nullptr, "route", pts, nullptr);
    jeep_template::JeepParts j = jeep_template::BuildJeep(E(), nullptr, false);
    // BuildJeep hands the jeep over inactive, so the route, stopping point and loop flag are all
    // in place before its first active frame.
    j.ai->Set_WayPoint(&route->transform());
    j.ai->stoppingPoint = stoppingPoint;
    j.ai->dontStop = dontStop;
    j.jeep->SetActive(true);
    return j;
  }
  // Children count from zero while stopping points count from one: stoppingPoint 4 belongs to
  // Point(3).
  eng::Vec3 Point(int i) const { return route->transform().GetChild(i).position(); }
  // Leaves height out, so the jeep's ride above the ground does not count as distance from the
  // point.
  float FlatTo(const jeep_template::JeepParts& j, int i) const {
    eng::Vec3 a = j.jeep->transform().position(), b = Point(i);
    return glm::distance(eng::Vec2(a.x, a.z), eng::Vec2(b.x, b.z));
  }
  // Runs until the jeep has been halted for half a second, or `seconds`.
  bool RunUntilHalted(const jeep_template::JeepParts& j, double seconds) {
    // One moving frame sets the count back to zero, so only an unbroken halt of 31 frames passes,
    // not a jeep that is braked but still rolling.
    int still = 0;
    for (int f = 0; f < int(seconds * 60); ++f) {
      Frames(1);
      still = j.ai->halted() && glm::length(j.agent->velocity()) < 0.05f ? still + 1 : 0;
      if (still > 30) return true;
    }
    return false;
  }
  eng::GameObject* route = nullptr;
};

// Pairs a setting with the zero-based index of the route point where the jeep should come to rest.
struct HaltCase {
  int stoppingPoint;
  int haltsAt;
};
// Found by the test framework through the parameter's type; it makes a failing case show its
// stopping point instead of raw bytes.
void PrintTo(const HaltCase& k, std::ostream* os) { *os << "stoppingPoint " << k.stoppingPoint; }

class JeepHalts : public JeepRide, public ::testing::WithParamInterface<HaltCase> {};

// Points lie 12 m apart, so a distance under 3.5 m can match one point only. The halt must also
// leave the agent's own autoBraking off.
TEST_P(JeepHalts, AtThePointBeforeTheStoppingPoint) {
  auto j = Jeep(GetParam().stoppingPoint);
  ASSERT_TRUE(RunUntilHalted(j, 40));
  EXPECT_LT(FlatTo(j, GetParam().haltsAt), 3.5f);
  EXPECT_FALSE(j.agent->autoBraking);
}

// 0 and 1 both halt at the first point; the last point is a halt too.
INSTANTIATE_TEST_SUITE_P(Creatures, JeepHalts,
                         ::testing::Values(HaltCase{0, 0}, HaltCase{1, 0}, HaltCase{4, 3}, HaltCase{6, 5}));

// The new stopping point is set before the request, so the jeep is released towards 5 and halts at
// child 4. The checks fall at 0.8 s and 1.2 s, on either side of the one-second delay.
TEST_F(JeepRide, AReleaseDrivesOnAfterOneSecondToThePointBeforeTheNewStoppingPoint) {
  auto j = Jeep(2);
  ASSERT_TRUE(RunUntilHalted(j, 30));
  ASSERT_LT(FlatTo(j, 1), 3.5f);
  j.ai->stoppingPoint = 5;
  j.ai->continueAgain = true;
  RunFor(0.8);
  EXPECT_TRUE(j.ai->halted()) << "the brake comes off a second after the request";
  EXPECT_LT(FlatTo(j, 1), 3.5f);
  RunFor(0.4);
  EXPECT_FALSE(j.ai->halted());
  // The request is used up by the release; left set, it would ask for another one.
  EXPECT_FALSE(j.ai->continueAgain);
  ASSERT_TRUE(RunUntilHalted(j, 30));
  EXPECT_LT(FlatTo(j, 4), 3.5f);
}

// The 150 frames last 2.5 s, longer than the one-second release delay, so a late effect of the
// request would show here too. The halt at child 4 must still happen afterwards.
TEST_F(JeepRide, AReleaseWhileDrivingChangesNothingVisible) {
  auto j = Jeep(5);
  RunFor(1);
  j.ai->continueAgain = true;
  for (int f = 0; f < 150; ++f) {
    Frames(1);
    ASSERT_FALSE(j.ai->halted()) << f;
  }
  ASSERT_TRUE(RunUntilHalted(j, 30));
  EXPECT_LT(FlatTo(j, 4), 3.5f);
}

// destPoint is already one ahead of the point being driven to, so the first value seen is 1 and
// not 0. With three points it goes 1, 2, then wraps to 0.
TEST_F(JeepRide, WithDontStopTheRouteLoopsAndNeverHalts) {
  auto j = Jeep(2, 3, true);
  std::vector<int> dest;
  for (int f = 0; f < 60 * 30; ++f) {
    Frames(1);
    ASSERT_FALSE(j.ai->halted()) << f;
    // Records changes only; without this, dest would hold one entry per frame.
    if (dest.empty() || dest.back() != j.ai->destPoint) dest.push_back(j.ai->destPoint);
  }
  // Must stop the test on a short list, because the next line reads five entries from begin().
  ASSERT_GE(dest.size(), 5u);
  EXPECT_EQ(std::vector<int>(dest.begin(), dest.begin() + 5), (std::vector<int>{1, 2, 0, 1, 2}));
}

// Stopping point 9 does not exist on a route of three. destPoint ends at 3, one past the last
// index, while the agent keeps Point(2) as its destination.
TEST_F(JeepRide, PastItsLastPointWithoutALoopTheJeepKeepsItsLastDestinationAndSaysSoOnce) {
  auto j = Jeep(9, 3);
  RunFor(12);
  EXPECT_EQ(j.ai->destPoint, 3);
  EXPECT_LT(FlatTo(j, 2), 3.5f);
  EXPECT_EQ(j.agent->destination(), Point(2));
  int said = 0;
  // The fixture clears the log when it is built, so the count covers this test alone. One entry
  // shows the message is not repeated while the jeep waits at the end.
  for (auto& l : eng::Log::Last(0)) said += l.text.find("JeepAi on") != std::string::npos;
  EXPECT_EQ(said, 1);
}

// No frame runs between the two calls, so both change halted within the call itself: NextPoint(3)
// clears it and Continue sets it again.
TEST_F(JeepRide, SceneEventOperations) {
  auto j = Jeep(1);
  ASSERT_TRUE(RunUntilHalted(j, 20));
  ASSERT_TRUE(j.ai->CallMethod("NextPoint", std::any(3)));
  EXPECT_EQ(j.ai->stoppingPoint, 3);
  EXPECT_FALSE(j.ai->halted());
  ASSERT_TRUE(j.ai->CallMethod("Continue"));
  EXPECT_TRUE(j.ai->halted());
  // Only looked up by name, not called, so the jeep's state stays as it is.
  for (const char* m : {"Set_WayPoint", "GotoNextPoint", "UpdateDestPoint", "DelayBeforeSwitch"})
    EXPECT_TRUE(j.ai->HasMethod(m)) << m;
}

// Other code finds these parts by child name and component type name, so renaming one breaks the
// lookup without a compile error. The seat is null because the third argument of BuildJeep is
// false.
TEST_F(JeepRide, TheJeepTemplateIsWhatTheLevelSetUpExpects) {
  auto j = jeep_template::BuildJeep(E(), nullptr, false);
  EXPECT_FALSE(j.jeep->activeSelf());
  EXPECT_EQ(j.jeep->tag, "Jeep");
  EXPECT_EQ(j.jeep->transform().Find("playerPosition"), &j.playerPosition->transform());
  EXPECT_EQ(j.jeep->GetComponentByTypeName("JeepAi"), j.ai);
  EXPECT_EQ(j.jeep->GetComponentByTypeName("NavMeshAgent"), j.agent);
  EXPECT_FALSE(j.seat);
}

// ---------------------------------------------------------------- the Safari Escape seat

TEST_F(JeepRide, TheSeatFacesTheLevelsWayAfterAQuarterSecondThenTurnsBackAfterTheFirstWave) {
  // Stored before the jeep is activated; level 3 then selects rotatStart[2], as that list counts
  // from zero.
  store::Set(keys::LevelSafariEscape, 3);
  std::vector<float> yaws;  // each level's own, from its level file
  for (int lv = 1; lv <= 15; ++lv)
    yaws.push_back(content::Levels().Find(Mode::SafariEscape, lv)->jeep->seatYaw);
  auto j = jeep_template::BuildJeep(E(), nullptr, true, yaws);
  eng::GameObject* player = E().CreateObject("Player", j.jeep);
  jeep_template::SetSeatedPlayer(j, player);
  j.jeep->SetActive(true);
  // Both targets are copied before any frame runs, so later checks compare with the rotations as
  // built.
  const eng::Quat start = j.seat->rotatStart[2]->transform().rotation();
  const eng::Quat back = j.seat->backrotation->transform().rotation();
  RunFor(0.2);
  EXPECT_EQ(j.seat->lvlNo, 3);
  // Two unit quaternions give a dot product of 1 or -1 for the same orientation, hence the
  // absolute value. At 0.2 s the player is still unturned; at 0.3 s he faces the start rotation.
  EXPECT_NEAR(std::fabs(glm::dot(player->transform().rotation(), eng::Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
  RunFor(0.1);
  EXPECT_NEAR(std::fabs(glm::dot(player->transform().rotation(), start)), 1.0f, 1e-5f);

  j.rotateAgain->Now = true;  // the objective's first wave is done
  Frames(1);
  EXPECT_TRUE(j.seat->rotateBack);
  EXPECT_FALSE(j.rotateAgain->Now);
  // Stays -1 if the seat never reports parallel within ten seconds, which the assertion below
  // turns into a failure.
  int parallelAt = -1;
  for (int f = 0; f < 60 * 10 && parallelAt < 0; ++f) {
    Frames(1);
    if (j.seat->justOnce) parallelAt = f;
  }
  ASSERT_GE(parallelAt, 0);
  // The dot product is the cosine of half the angle, so 0.98 allows about 23 degrees: the seat
  // counts as parallel before it is exactly aligned.
  EXPECT_GT(std::fabs(glm::dot(player->transform().rotation(), back)), 0.98f);
  const float afterLog = std::fabs(glm::dot(player->transform().rotation(), back));
  // The 1.9 s and the further 0.2 s bracket the two seconds of turning that follow the parallel
  // message.
  RunFor(1.9);
  EXPECT_TRUE(j.seat->rotateBack);
  EXPECT_GT(std::fabs(glm::dot(player->transform().rotation(), back)), afterLog) << "turns on for 2 s";
  RunFor(0.2);
  EXPECT_FALSE(j.seat->rotateBack);
  int said = 0;
  for (auto& l : eng::Log::Last(0)) said += l.text == "gameobjects are parallel";
  EXPECT_EQ(said, 1);
}

// ---------------------------------------------------------------- the chasing creature

class Chaser : public JeepRide {
 protected:
  // The mode flag is stored before the chaser is built. With the jeep at the origin and the chaser
  // at x = 50, the starting gap is 50.
  void SetUpChase(bool safariEscape, float speed = 100) {
    store::SetFlag(keys::SafariEscapeMode, safariEscape);
    jeep = E().CreateObject("jeep");
    jeep->tag = "Jeep";
    chaser = jeep_template::BuildJeepChaser(E(), nullptr, creature_templates::DinoType::Tyrannosaurus_Rex,
                                            {50, 0, 0}, 1.0f, speed);
    follow = chaser->GetComponent<DinoCutSceneFollow>();
  }
  float Gap() const { return glm::distance(chaser->transform().position(), jeep->transform().position()); }
  eng::GameObject* jeep = nullptr;
  eng::GameObject* chaser = nullptr;
  DinoCutSceneFollow* follow = nullptr;
};

// A speed of 100 becomes 10 after the division, so at 60 frames a second each step takes 10 / 60,
// a sixth, of the gap: 50 would shrink to about 41.7.
TEST_F(Chaser, AfterItsDelayItClosesItsSpeedTimesFrameTimeOfTheGapEachFrame) {
  SetUpChase(true, 100);
  RunFor(0.9);
  EXPECT_FLOAT_EQ(follow->speed, 10);
  EXPECT_FALSE(follow->isSafariEscape);
  EXPECT_FLOAT_EQ(Gap(), 50);
  // Kept short on purpose: some six steps leave a gap near 16.7, while about nine would bring it
  // under ten, where the chaser stops and the next check would fail.
  RunFor(0.2);
  ASSERT_TRUE(follow->isSafariEscape);
  EXPECT_EQ(chaser->GetComponent<eng::Animation>()->currentClip(), "run");
  const float before = Gap();
  Frames(1);
  EXPECT_NEAR(Gap(), before * (1 - 10.0f / 60), 1e-3f);
  EXPECT_NEAR(glm::dot(chaser->transform().forward(), eng::Vec3(-1, 0, 0)), 1, 1e-4f);
}

// At 100 the share per frame would be 100 / 60, about 1.67, so it is capped at 1 and the chaser
// lands on the jeep. A gap of 30 then exceeds ten and is closed in one frame.
TEST_F(Chaser, WithinTenUnitsItWaitsUntilTheJeepPullsAway) {
  SetUpChase(true, 1000);  // 100 after the division: the whole gap at once
  RunFor(1.2);
  EXPECT_LT(Gap(), 10.0f + 1e-3f);
  const eng::Vec3 at = chaser->transform().position();
  RunFor(0.5);
  EXPECT_EQ(chaser->transform().position(), at);
  jeep->transform().SetPosition({-30, 0, 0});
  Frames(1);
  EXPECT_LT(Gap(), 1e-3f) << "the share is capped at the whole distance";
}

TEST_F(Chaser, OutsideSafariEscapeItNeverMoves) {
  SetUpChase(false);
  RunFor(3);
  EXPECT_FALSE(follow->isSafariEscape);
  EXPECT_FLOAT_EQ(Gap(), 50);
}

// One frame lets the component begin its delay before it is disabled. The two seconds outlast that
// delay, and enabling it again must not bring the start back.
TEST_F(Chaser, DisablingItBeforeTheDelayStopsTheStart) {
  SetUpChase(true);
  Frames(1);
  follow->SetEnabled(false);
  RunFor(2);
  follow->SetEnabled(true);
  RunFor(1);
  EXPECT_FALSE(follow->isSafariEscape);
}

// ---------------------------------------------------------------- the opening motion

TEST_F(CreatureTest, OpeningMotionWalksThenStartsTheJeepsPath) {
  eng::Animator* animator = nullptr;
  eng::PathTween* path = nullptr;
  {
    // The inner braces end this scope before the first frame runs; the two pointers are declared
    // outside so the checks can still use them.
    eng::Engine::BuildScope scope(E());
    eng::GameObject* o = E().CreateObject("cutscene");
    animator = o->AddComponent<eng::Animator>();
    animator->AddParameter("walk", eng::AnimatorParameterType::Bool);
    path = E().CreateObject("cutsceneJeep")->AddComponent<eng::PathTween>();
    path->points = {{0, 0, 0}, {0, 0, 50}};
    // With autoPlay off, the path can be playing later only because the motion started it.
    path->autoPlay = false;
    auto* motion = o->AddComponent<dummyMotion>();
    motion->animComp = animator;
    motion->jeepPath = path;
    // Both delays count from the beginning: walking is seen at 1.1 s and the path at 2.1 s, not at
    // 3 s as it would be if they were added.
    motion->delayStart = 1;
    motion->delayJeepStart = 2;
  }
  RunFor(0.9);
  EXPECT_FALSE(animator->GetBool("walk"));
  RunFor(0.2);
  EXPECT_TRUE(animator->GetBool("walk"));
  EXPECT_FALSE(path->isPlaying());
  RunFor(1.0);
  EXPECT_TRUE(path->isPlaying());
}

// ---------------------------------------------------------------- environment tiles

class Tiles : public CreatureTest {
 protected:
  // The scene needs a RenderSettings object, since the choice of set also changes the skybox.
  // Tiles begin hidden, and skyMat holds day at 0 and snow at 1.
  Tiles() {
    E().CreateObject("sky")->AddComponent<eng::RenderSettings>();
    eng::GameObject* o = E().CreateObject("EnviroReposition");
    tiles = o->AddComponent<EnviroReposition>();
    for (auto* set : {&tiles->dayEnviroProps, &tiles->snowEnviroProps})
      for (int i = 0; i < 5; ++i) {
        eng::GameObject* t = E().CreateObject("tile_" + std::to_string(i), o);
        t->SetActive(false);
        set->emplace_back(t);
      }
    tiles->skyMat = {eng::MakeMaterial("day"), eng::MakeMaterial("snow")};
  }
  // Reads the set chosen for this run, so the same indices are expected for day and snow.
  std::vector<int> Shown() {
    std::vector<int> out;
    auto& set = tiles->Tiles();
    for (std::size_t i = 0; i < set.size(); ++i)
      if (set[i]->activeSelf()) out.push_back(int(i));
    return out;
  }
  EnviroReposition* tiles = nullptr;
};

// The choice of set is random, so the checks follow isSnow instead of assuming a value; the set
// not chosen must stay hidden.
TEST_F(Tiles, TwoConsecutiveTilesAreShownAndEachRequestMovesTheWindowUntilTheLastPair) {
  Frames(1);
  EXPECT_EQ(tiles->rand == 1, tiles->isSnow);
  auto* settings = E().FindObjectOfType<eng::RenderSettings>();
  EXPECT_EQ(settings->skybox->name, tiles->isSnow ? "snow" : "day");
  auto& other = tiles->isSnow ? tiles->dayEnviroProps : tiles->snowEnviroProps;
  for (auto& t : other) EXPECT_FALSE(t->activeSelf());

  // Five tiles give four windows of two. After three requests the window is {3, 4}, and further
  // requests leave it there but are still cleared.
  const std::vector<std::vector<int>> expected = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {3, 4}, {3, 4}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    if (k > 0) tiles->rePosition = true;
    Frames(1);
    EXPECT_EQ(Shown(), expected[k]) << "after " << k << " requests";
    EXPECT_FALSE(tiles->rePosition);
  }
}

TEST_F(Tiles, OnlyAPlayerLeavingATileTriggerMovesTheWindow) {
  eng::GameObject* tile = E().CreateObject("tileTrigger");
  auto* box = tile->AddComponent<eng::BoxCollider>();
  box->isTrigger = true;
  box->size = {10, 10, 10};
  tile->AddComponent<CheckPlayerCol>()->reposiionRef = tiles;
  tiles->SetEnabled(false);  // keep the request where the test can see it

  // The body starts inside the box, which reaches 5 from its centre, and gets three frames to be
  // noticed before it moves to x = 30. The flag and body are then cleared away so the next tag
  // starts fresh.
  auto leave = [&](const std::string& tag) {
    eng::GameObject* o = E().CreateObject(tag + "Body");
    o->tag = tag;
    o->AddComponent<eng::SphereCollider>()->radius = 0.5f;
    Frames(3);
    o->transform().SetPosition({30, 0, 0});
    Frames(3);
    bool asked = tiles->rePosition;
    tiles->rePosition = false;
    E().Destroy(o);
    Frames(1);
    return asked;
  };
  EXPECT_FALSE(leave("Herbivorous"));
  EXPECT_TRUE(leave("Player"));
}

// Called by name as a button would do it; the prop is hidden within the call, without a frame.
TEST_F(Tiles, TheStartButtonHidesTheCutSceneProps) {
  eng::GameObject* prop = E().CreateObject("prop");
  tiles->cutSceneProps.emplace_back(prop);
  ASSERT_TRUE(tiles->CallMethod("StartBtn"));
  EXPECT_FALSE(prop->activeSelf());
}

TEST_F(CreatureTest, EnvironmentTileBuilderMakesTwoSetsWithTriggers) {
  E().CreateObject("sky")->AddComponent<eng::RenderSettings>();
  EnviroReposition* t =
      jeep_template::BuildEnviroTiles(E(), nullptr, {0, 0, -100}, {0, 0, 1}, 6, 40, nullptr);
  ASSERT_EQ(t->dayEnviroProps.size(), 6u);
  ASSERT_EQ(t->snowEnviroProps.size(), 6u);
  for (auto& tile : t->dayEnviroProps) EXPECT_TRUE(tile->GetComponent<CheckPlayerCol>());
  Frames(1);
  int shown = 0;
  // Counts over both sets, so the total is two whichever set was chosen.
  for (auto* set : {&t->dayEnviroProps, &t->snowEnviroProps})
    for (auto& tile : *set) shown += tile->activeSelf();
  EXPECT_EQ(shown, 2);
}

}  // namespace
