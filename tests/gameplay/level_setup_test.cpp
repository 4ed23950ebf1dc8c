// Level set-up: the chosen level's root, countdown, player placement, the target text and the
// stored target count, the guided first levels, and the survivors' reaction in two modes.
#include <gtest/gtest.h>

#include "gameplay/level_tables.h"
#include "gameplay/mini_scene.h"
#include "state/progress_store.h"

namespace {

// Shared base for the set-up cases. The level choice has to be written before the scene's first
// frame, because that frame is when LevelManager does its work; the assertions then look at the
// state that frame left behind.
class LevelSetup : public GameTest {
 protected:
  // Runs exactly one frame: enough for the set-up, and only one tick of the countdown. The target
  // goes to every tracker in the scene, so the expected count does not depend on the level chosen.
  // The returned reference is valid until the next Build or scene.reset().
  MiniScene& Build(Mode m, int level, int target = 3) {
    ChooseLevel(m, level);
    scene = std::make_unique<MiniScene>(E(), target);
    Frames(1);
    return *scene;
  }
  std::unique_ptr<MiniScene> scene;
};

// The countdown per level, against presets k = (k minutes, k + 10 seconds).
struct CountdownCase {
  Mode mode;
  int level;
  // Values as the set-up writes them, before the tick. Every row has at least 10 seconds, so a
  // single tick cannot borrow a minute and the minutes can be compared exactly.
  float minutes, seconds;
};

class Countdowns : public LevelSetup, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdowns, EachLevelGetsItsCountdown) {
  const CountdownCase& c = GetParam();
  MiniScene& s = Build(c.mode, c.level);
  // One frame of countdown has already run.
  EXPECT_FLOAT_EQ(s.timer->minutes, c.minutes) << Info(c.mode).name << " " << c.level;
  // One tick at 60 frames a second takes about 0.017 s, well inside the tolerance, while a
  // neighbouring preset would be off by a whole second.
  EXPECT_NEAR(s.timer->seconds, c.seconds, 0.05) << Info(c.mode).name << " " << c.level;
}

// A row whose seconds equal its minutes plus 10 comes from a preset: Campaign 24 gives 23:33,
// preset 23, and Campaign 28 gives 27:37, the last of the 28. Rows that break the pattern, such as
// 3:59 or AnimalHunt 19's 5:11 (preset 5 would be 5:15), have a time of their own.
INSTANTIATE_TEST_SUITE_P(
    Table, Countdowns,
    ::testing::Values(CountdownCase{Mode::Campaign, 2, 1, 11}, CountdownCase{Mode::Campaign, 24, 23, 33},
                      CountdownCase{Mode::Campaign, 25, 3, 59}, CountdownCase{Mode::Campaign, 26, 3, 59},
                      CountdownCase{Mode::Campaign, 28, 27, 37}, CountdownCase{Mode::Campaign, 29, 3, 30},
                      CountdownCase{Mode::Campaign, 30, 8, 59}, CountdownCase{Mode::Adventure, 1, 0, 10},
                      CountdownCase{Mode::Adventure, 3, 3, 45}, CountdownCase{Mode::Adventure, 7, 4, 10},
                      CountdownCase{Mode::Adventure, 12, 11, 21}, CountdownCase{Mode::Adventure, 16, 10, 20},
                      CountdownCase{Mode::Adventure, 17, 11, 21}, CountdownCase{Mode::Adventure, 20, 8, 30},
                      CountdownCase{Mode::TrophyHunt, 9, 8, 18}, CountdownCase{Mode::TrophyHunt, 8, 3, 59},
                      CountdownCase{Mode::TrophyHunt, 11, 0, 10}, CountdownCase{Mode::TrophyHunt, 15, 4, 14},
                      CountdownCase{Mode::Safari, 13, 12, 22}, CountdownCase{Mode::Safari, 11, 3, 30},
                      CountdownCase{Mode::Safari, 15, 3, 45}, CountdownCase{Mode::AnimalHunt, 5, 1, 11},
                      CountdownCase{Mode::AnimalHunt, 12, 1, 11}, CountdownCase{Mode::AnimalHunt, 7, 3, 45},
                      CountdownCase{Mode::AnimalHunt, 19, 5, 11},
                      CountdownCase{Mode::SafariEscape, 9, 0, 10}));

// Reads the level table directly, so it needs neither the fixture nor a scene.
TEST(JeepStops, PerLevelTable) {
  // Indexed by level - 1. Two entries are relied on elsewhere: level 4's 7 in the wave test and
  // level 15's 1 in the jeep seat test, so a change here has to be carried over to them.
  const int safari[15] = {4, 3, 4, 7, 6, 5, 6, 5, 8, 3, 7, 6, 5, 5, 1};
  for (int lv = 1; lv <= 15; ++lv) {
    EXPECT_EQ(content::Levels().Find(Mode::Safari, lv)->jeep->stoppingPoint, safari[lv - 1]);
    EXPECT_EQ(content::Levels().Find(Mode::SafariEscape, lv)->jeep->stoppingPoint, 4);
  }
}

TEST_F(LevelSetup, ActivatesTheRootAndStoresTheTarget) {
  MiniScene& s = Build(Mode::TrophyHunt, 6, 7);
  // Levels count from 1 and roots from 0, so level 6 is root 5. Root 4 is checked as well, to
  // catch a set-up that is off by one.
  EXPECT_TRUE(s.lm->Survival_Level[5]->activeSelf());
  EXPECT_FALSE(s.lm->Survival_Level[4]->activeSelf());
  EXPECT_EQ(s.lm->dinoCountScript.get(), &s.Tracker(Mode::TrophyHunt, 6));
  EXPECT_EQ(s.lm->totalDinos->text, "/ 7");
  EXPECT_EQ(store::Get(keys::DinoCount), 7);
  EXPECT_EQ(s.gm->gameMode, GameManagerScript::GameMode::HuntingMode);
}

TEST_F(LevelSetup, LevelOutsideTheModeActivatesNothing) {
  // One value just below the first level and one just above the last, so both ends of the range
  // check are exercised.
  for (int bad : {0, 31}) {
    ChooseLevel(Mode::Campaign, bad);
    MiniScene s(E());
    Frames(1);
    EXPECT_EQ(s.lm->dinoCountScript.get(), nullptr);
    for (auto& r : s.lm->Levels) EXPECT_FALSE(r->activeSelf());
    // The mode comes from the mode flags and not from the level, so it is still set when no level
    // can be found.
    EXPECT_EQ(s.gm->gameMode, GameManagerScript::GameMode::Campaign);
    EXPECT_FALSE(store::Has(keys::DinoCount));
  }
}

TEST_F(LevelSetup, CampaignLevelOneIsTheGuidedLevel) {
  MiniScene& s = Build(Mode::Campaign, 1);
  EXPECT_FALSE(s.gm->btnpause->activeSelf());
  EXPECT_FALSE(s.gm->timerBar->activeSelf());
  EXPECT_FALSE(s.gm->healthBar->activeSelf());
  EXPECT_FALSE(s.gm->dinoRemainingPanel->activeSelf());
  EXPECT_FLOAT_EQ(s.timer->minutes, 5);  // the countdown stays as built
  EXPECT_TRUE(s.gm->btnFire->activeSelf());
  // The target is stored even though the panel that would show it is hidden on this level.
  EXPECT_EQ(store::Get(keys::DinoCount), 3);
}

TEST_F(LevelSetup, AdventureLevelOneStartsTheMovementTutorial) {
  MiniScene& s = Build(Mode::Adventure, 1);
  EXPECT_FALSE(s.gm->btnRun->activeSelf());
  EXPECT_FALSE(s.gm->btnFire->activeSelf());
  EXPECT_FALSE(s.gm->btnpause->activeSelf());
  EXPECT_TRUE(s.gm->_dragToMove);
  // MiniScene disables this canvas and turns the pulse's autoPlay off, so finding both running
  // shows that the set-up started them.
  EXPECT_TRUE(s.gm->dragToMove->enabled());
  EXPECT_TRUE(s.gm->btnJoyStick->GetComponent<eng::PulseTween>()->isPlaying());
  EXPECT_TRUE(s.gm->timerBar->activeSelf());
}

TEST_F(LevelSetup, AdventureLevelOneOnASniperPostLeavesTheButtonsOut) {
  store::Set(keys::Gun, 7);  // a sniper rifle: the post cannot walk, so no drag would ever come
  MiniScene& s = Build(Mode::Adventure, 1);
  // MiniScene builds these buttons active, so this checks that the tutorial branch, which hides
  // them for the walking player, was not taken.
  EXPECT_TRUE(s.gm->btnFire->activeSelf());
  EXPECT_TRUE(s.gm->btnpause->activeSelf());
  EXPECT_FALSE(s.gm->_dragToMove);
  EXPECT_FALSE(s.gm->dragToMove->enabled());
}

TEST_F(LevelSetup, AdventureLevelTwoHasNoTutorial) {
  MiniScene& s = Build(Mode::Adventure, 2);
  EXPECT_TRUE(s.gm->btnRun->activeSelf());
  EXPECT_FALSE(s.gm->_dragToMove);
  EXPECT_FALSE(s.gm->dragToMove->enabled());
}

TEST_F(LevelSetup, CampaignPlacesAndTurnsOnlyTheSniper) {
  store::Set(keys::Gun, 2);  // the walking controller
  MiniScene& s = Build(Mode::Campaign, 4);
  auto& spawn = s.lm->Pos[3]->transform();
  EXPECT_EQ(s.walker->transform().position(), spawn.position());
  // Level 4's spawn point is turned by 40 degrees, so a copied rotation would show here. The
  // walking player takes the position only; the AnimalHunt case below covers the sniper, who takes
  // both.
  EXPECT_NE(s.walker->transform().localRotation, spawn.localRotation);
}

TEST_F(LevelSetup, AnimalHuntSniperTakesTheSpawnRotation) {
  store::Set(keys::Gun, 7);
  MiniScene& s = Build(Mode::AnimalHunt, 4);
  auto& spawn = s.lm->animalHuntPos[3]->transform();
  EXPECT_EQ(s.sniper->transform().position(), spawn.position());
  EXPECT_EQ(s.sniper->transform().localRotation, spawn.localRotation);
}

TEST_F(LevelSetup, BothDailyModesUseTheDailySpawnPoints) {
  for (Mode m : {Mode::DailyMission, Mode::DailyMissionMenu}) {
    MiniScene& s = Build(m, 5);
    // Only one list of daily points is built, and both modes must index it by level - 1.
    auto& spawn = s.lm->dailymissionPos[4]->transform();
    EXPECT_EQ(s.walker->transform().position(), spawn.position()) << Info(m).name;
    // The dot product of two unit quaternions is 1 when they are the same rotation. The tolerance
    // absorbs the rounding that comes from combining parent and local rotations.
    EXPECT_NEAR(glm::dot(s.walker->transform().rotation(), spawn.rotation()), 1.0f, 1e-5f);
    EXPECT_EQ(s.gm->gameMode, GameManagerScript::GameMode::DailyMission);
    EXPECT_EQ(s.lm->totalDinos->text, "");  // the mission's tracker writes it
    scene.reset();
  }
}

TEST_F(LevelSetup, SafariSeatsThePlayerOnTheJeep) {
  MiniScene& s = Build(Mode::Safari, 15);
  EXPECT_TRUE(s.jeep->activeSelf());
  EXPECT_EQ(s.jeepAi->stoppingPoint, 1);
  // Each route has six children and the recorder appends on every call, so six also proves that
  // the route was handed over just once.
  EXPECT_EQ(s.jeepAi->points.size(), 6u);
  EXPECT_EQ(s.jeep->transform().position(), s.lm->safariPos[14]->transform().position());
  EXPECT_EQ(s.sniper->transform().parent(), &s.jeep->transform());
  // Compared in world space, since the player is now a child of the jeep and its position is
  // computed through the jeep's transform; hence a small tolerance and not equality.
  EXPECT_LT(
      eng::Distance(s.sniper->transform().position(), s.jeep->transform().Find("playerPosition")->position()),
      1e-4f);
  EXPECT_FLOAT_EQ(s.timer->minutes, 3);
}

TEST_F(LevelSetup, SafariEscapeUsesItsOwnRoutes) {
  MiniScene& s = Build(Mode::SafariEscape, 3);
  EXPECT_EQ(s.jeepAi->stoppingPoint, 4);
  EXPECT_EQ(s.jeep->transform().position(), s.lm->safariEscapePos[2]->transform().position());
  EXPECT_EQ(s.gm->gameMode, GameManagerScript::GameMode::SafariEscape);
}

TEST_F(LevelSetup, AMissingPieceStopsTheSetUpThere) {
  ChooseLevel(Mode::Adventure, 5);
  // Built by hand because Build would already have run the set-up frame, and the list has to be
  // shortened between construction and that frame.
  MiniScene s(E(), 4);
  s.lm->Non_staticPos.resize(4);  // level 5's spawn point is missing
  Frames(1);
  // These three checks pin the order of the steps: the root is activated first, the spawn point is
  // looked up next, and the counter text and the stored target come only after it, so they are
  // never written here.
  EXPECT_TRUE(s.lm->Non_Static_Levels[4]->activeSelf());
  EXPECT_EQ(s.lm->totalDinos->text, "");
  EXPECT_FALSE(store::Has(keys::DinoCount));
}

// Survivors' reaction ------------------------------------------------------------------------

struct Herd {
  eng::GameObject* dead;
  stub::WayPointScript* attacker;  // carnivore that may attack
  stub::DinoAI* meekCarnivore;     // carnivore that may not
  stub::DinoAI* herbivore;
  stub::DinoAI* pteranodon;
};

// Appends to dinoList in a fixed order with the dead creature first. The walk over the survivors
// follows that list, so tests may rely on who comes before whom. Each creature gets both
// recorders, so a missing reaction is a decision of the code and not a missing component.
Herd MakeHerd(eng::Engine& e, LevelManager& lm) {
  auto make = [&](const char* tag, bool canAttack) {
    auto* o = e.CreateObject(tag);
    o->tag = tag;
    o->AddComponent<stub::WayPointScript>()->canAttack = canAttack;
    o->AddComponent<stub::DinoAI>();
    lm.dinoList.push_back(o);
    return o;
  };
  Herd h;
  h.dead = make("Carnivorous", true);
  h.attacker = make("Carnivorous", true)->GetComponent<stub::WayPointScript>();
  h.meekCarnivore = make("Carnivorous", false)->GetComponent<stub::DinoAI>();
  h.herbivore = make("Herbivorous", false)->GetComponent<stub::DinoAI>();
  h.pteranodon = make("Pteranodon", false)->GetComponent<stub::DinoAI>();
  return h;
}

TEST_F(LevelSetup, SurvivorsReactToADeath) {
  for (auto [mode, dist] : {std::pair{Mode::TrophyHunt, 100.0f}, std::pair{Mode::Safari, 45.0f}}) {
    MiniScene& s = Build(mode, 2);
    Herd h = MakeHerd(E(), *s.lm);
    s.lm->Other_Dinos_Attack(h.dead);
    // Five creatures went in, so four means that the dead one was taken off the list.
    EXPECT_EQ(s.lm->dinoList.size(), 4u);
    // The recorder starts at 20, so either distance can only come from the call.
    EXPECT_FLOAT_EQ(h.attacker->MinAttackDist, dist) << Info(mode).name;
    EXPECT_EQ(h.attacker->gameObject()->GetComponent<stub::DinoAI>()->runs, 0);
    EXPECT_EQ(h.meekCarnivore->runs, 1);
    EXPECT_EQ(h.herbivore->runs, 1);
    EXPECT_EQ(h.pteranodon->runs, 0);
    scene.reset();
  }
}

TEST_F(LevelSetup, ABrokenCreatureEndsTheWalk) {
  MiniScene& s = Build(Mode::TrophyHunt, 2);
  auto* broken = E().CreateObject("broken");
  broken->tag = "Herbivorous";  // no DinoAI
  // Has to be added before MakeHerd, so that the walk meets it ahead of every creature that could
  // react.
  s.lm->dinoList.push_back(broken);
  Herd h = MakeHerd(E(), *s.lm);
  s.lm->Other_Dinos_Attack(h.dead);
  EXPECT_EQ(h.herbivore->runs, 0);  // after the broken one: not reached
  EXPECT_FLOAT_EQ(h.attacker->MinAttackDist, 20);
}

}  // namespace
