// Hit zones and creature health: the kill test, the bar's fill, the bar per mode, the Safari
// charge, the death and the survivors' reaction; and the player's health.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/physics/rigidbody.h"
#include "weapons/weapons_fixture.h"

namespace {

// Applies damage directly to hit zones, creature health and the player's damage manager, without a
// gun, and checks the state each blow leaves. A zone multiplies the damage and passes it to its
// creature, whose hit points, bar, walker and marker then change at once; the removal of the body
// needs time to run. The level has to exist before a creature is made, since the mode affects its
// starting hit points. The player's tests have a fixture of their own, where a frame step notices
// that the hit points have run out.
class Health : public WeaponsTest {};

TEST_F(Health, DamageEqualToTheHitPointsKills) {
  Level(Mode::Campaign, 3);
  Creature c = MakeCreature({0, 0, 10});
  c.bodyZone->ApplyDamage(60);
  EXPECT_FALSE(c.health->die);
  // With 40 hit points left, a hit of exactly 40 is lethal and 39.9 is not. The zone's multiplier
  // is applied before comparing, so 20 on the head counts as 40.
  EXPECT_TRUE(c.bodyZone->LastShot(40));
  EXPECT_FALSE(c.bodyZone->LastShot(39.9f));
  EXPECT_TRUE(c.headZone->LastShot(20));     // x2 on the head
  EXPECT_FLOAT_EQ(c.health->hitPoints, 40);  // LastShot changes nothing
  c.bodyZone->ApplyDamage(40);
  EXPECT_TRUE(c.health->die);
  EXPECT_FLOAT_EQ(c.health->hitPoints, 0);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);
}

TEST_F(Health, OverkillStopsAtZeroAndAHitOnTheDeadChangesNothing) {
  Level(Mode::Campaign, 3);
  Creature c = MakeCreature({0, 0, 10});
  // 500 doubled on the head is 1000 against 100 hit points; the result is held at 0 and does not
  // go negative.
  c.headZone->ApplyDamage(500);
  EXPECT_FLOAT_EQ(c.health->hitPoints, 0);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);
  // Serves as a marker: a second death would switch the clip to the dying one.
  c.anim->Play("walk");
  c.bodyZone->ApplyDamage(10);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);  // no second death
  EXPECT_EQ(c.anim->currentClip(), "walk");
}

struct FillCase {
  Mode mode;
  float start;  // template hit points
  float wound;
  float fill;
};
// Names a failing row by mode and numbers, where GoogleTest would otherwise print raw bytes.
std::ostream& operator<<(std::ostream& o, const FillCase& k) {
  return o << Info(k.mode).name << " " << k.start << " - " << k.wound;
}

class BarFill : public Health, public ::testing::WithParamInterface<FillCase> {};

TEST_P(BarFill, IsHitPointsOverTwoHundred) {
  const FillCase& k = GetParam();
  Level(k.mode, 3);
  Creature c = MakeCreature({0, 0, 10}, CreatureOptions{.hitPoints = k.start});
  c.bodyZone->ApplyDamage(k.wound);
  EXPECT_NEAR(c.bar->fillAmount, k.fill, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, BarFill,
                         ::testing::Values(FillCase{Mode::Campaign, 100, 30, 0.35f},
                                           FillCase{Mode::Safari, 100, 30, 0.85f},  // Safari starts at 200
                                           FillCase{Mode::SafariEscape, 100, 30, 0.85f},
                                           FillCase{Mode::DailyMission, 150, 50, 0.5f},
                                           FillCase{Mode::Campaign, 100, 100, 0.0f}));

TEST_F(Health, ASingleShotKillLeavesHitPointsAndFill) {
  Level(Mode::Adventure, 3);
  Creature c = MakeCreature({0, 0, 10});
  // 0.4 matches neither 100 / 200 = 0.5 nor the 0 of a death through damage, so any recalculation
  // of the fill would be noticed.
  c.bar->fillAmount = 0.4f;
  c.bodyZone->Kill_At_SingleShot();
  EXPECT_TRUE(c.health->die);
  EXPECT_FLOAT_EQ(c.health->hitPoints, 100);
  EXPECT_FLOAT_EQ(c.bar->fillAmount, 0.4f);
  EXPECT_FALSE(c.bar->enabled());
}

// A single-shot kill leaves 100 hit points, so the health cannot tell a dead creature by its hit
// points and has to go by the die flag. Otherwise this 500 on the head would count a second death.
TEST_F(Health, AHitAfterASingleShotKillDoesNotKillAgain) {
  Level(Mode::Adventure, 3);
  Creature c = MakeCreature({0, 0, 10});
  c.bodyZone->Kill_At_SingleShot();
  ASSERT_EQ(DinoCountScript::dinoCount, 1);
  c.anim->Play("walk");
  c.headZone->ApplyDamage(500);
  EXPECT_EQ(DinoCountScript::dinoCount, 1);
  EXPECT_EQ(c.anim->currentClip(), "walk");
  EXPECT_FLOAT_EQ(c.health->hitPoints, 100);
}

TEST_F(Health, TheBarShowsAtTheFirstWoundOnlyInModesThatHaveIt) {
  struct Case {
    Mode mode;
    bool shows;
  };
  for (Case k :
       {Case{Mode::Campaign, true}, Case{Mode::Safari, true}, Case{Mode::SafariEscape, true},
        Case{Mode::DailyMission, true}, Case{Mode::DailyMissionMenu, true}, Case{Mode::Adventure, false},
        Case{Mode::TrophyHunt, false}, Case{Mode::AnimalHunt, false}}) {
    // Each pass sets up a level for its own mode before making the creature, so that both start
    // under the right rules.
    Level(k.mode, 3);
    Creature c = MakeCreature({0, 0, 10});
    EXPECT_FALSE(c.canvas->enabled()) << Info(k.mode).name << ": hidden at the start";
    EXPECT_FALSE(c.billboard->enabled());
    // Three wounds of 10 leave 70 of 100, or 170 of 200 in the Safari modes, so the creature is
    // still alive when its bar is checked.
    for (int i = 0; i < 3; ++i) c.bodyZone->ApplyDamage(10);
    EXPECT_EQ(c.canvas->enabled(), k.shows) << Info(k.mode).name;
    EXPECT_EQ(c.billboard->enabled(), k.shows) << Info(k.mode).name;
    // 1000 is more than the starting hit points in all of these modes, so this blow kills in each
    // pass.
    c.bodyZone->ApplyDamage(1000);
    EXPECT_FALSE(c.canvas->enabled()) << "the bar goes with the death";
  }
}

// A charge needs three things together: a Safari mode, the Carnivorous tag and a walker that may
// attack. Safari Escape counts as Safari here, and each refused row lacks exactly one of the
// three.
TEST_F(Health, AWoundedSafariCarnivoreChargesOnlyIfItsWalkerMayAttack) {
  struct Case {
    Mode mode;
    const char* tag;
    bool canAttack;
    bool charges;
  };
  for (Case k :
       {Case{Mode::Safari, "Carnivorous", true, true}, Case{Mode::Safari, "Carnivorous", false, false},
        Case{Mode::Safari, "Herbivorous", true, false}, Case{Mode::SafariEscape, "Carnivorous", true, true},
        Case{Mode::Campaign, "Carnivorous", true, false}}) {
    Level(k.mode, 3);
    CreatureOptions o;
    o.tag = k.tag;
    o.canAttack = k.canAttack;
    Creature c = MakeCreature({0, 0, 10}, o);
    c.bodyZone->ApplyDamage(30);
    EXPECT_EQ(c.walker->steadyAttack, k.charges) << Info(k.mode).name << " " << k.tag << " " << k.canAttack;
  }
}

TEST_F(Health, ASafariCarnivoreWithoutAWalkerStillTakesTheWound) {
  Level(Mode::Safari, 3);
  CreatureOptions o;
  // The charge is set on the walker, so a creature without one has to skip that step and still
  // lose its hit points: 200 - 30 = 170.
  o.walker = false;
  Creature c = MakeCreature({0, 0, 10}, o);
  c.bodyZone->ApplyDamage(30);
  EXPECT_FLOAT_EQ(c.health->hitPoints, 170);
}

TEST_F(Health, DeathStopsTheCreatureClearsItsMarkerAndRemovesItLater) {
  Level(Mode::Campaign, 3);
  CreatureOptions o;
  // The agent is added so that the death has one to switch off; left running, it could go on
  // moving the body.
  o.navAgent = true;
  Creature c = MakeCreature({0, 0, 10}, o);
  c.health->bodyStayTime = 1;
  c.bodyZone->ApplyDamage(100);
  EXPECT_TRUE(c.health->die);
  EXPECT_FALSE(c.marker->isActive);
  EXPECT_FALSE(c.root->GetComponent<eng::NavMeshAgent>()->enabled());
  EXPECT_EQ(c.anim->currentClip(), "die");
  EXPECT_EQ(c.root->GetComponent<eng::Rigidbody>(), nullptr);  // walkers do not fall
  // The reference tests false once the object is destroyed, whereas the plain pointer in c.root
  // would then dangle and must not be used.
  eng::Ref<eng::GameObject> root(c.root);
  // The body stays for one second, so it is still there at 0.9 s and gone at 1.1 s.
  RunFor(0.9);
  EXPECT_TRUE(root);
  RunFor(0.2);
  EXPECT_FALSE(root);
}

// Both ways in, ordinary damage and the single-shot kill, go through the zone's link to its
// creature. Without the link each has to return quietly instead of following a null pointer.
TEST_F(Health, AZoneWithoutItsCreatureIgnoresDamage) {
  Level(Mode::Campaign, 3);
  Creature c = MakeCreature({0, 0, 10});
  c.bodyZone->parent = nullptr;
  c.bodyZone->ApplyDamage(500);
  c.bodyZone->Kill_At_SingleShot();
  EXPECT_FALSE(c.health->die);
  EXPECT_FLOAT_EQ(c.health->hitPoints, 100);
}

struct ReactionCase {
  Mode mode;
  const char* tag;
  bool reacts;
};
std::ostream& operator<<(std::ostream& o, const ReactionCase& k) {
  return o << Info(k.mode).name << " " << k.tag;
}

// Adds the table's rows to the Health fixture, for use with TEST_P.
class Survivors : public Health, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(Survivors, ReactOnlyInTrophyHuntAndSafariAndNeverToAFlyer) {
  const ReactionCase& k = GetParam();
  Level(k.mode, 5);
  CreatureOptions o;
  o.tag = k.tag;
  Creature dead = MakeCreature({0, 0, 10}, o);
  MakeCreature({5, 0, 10});  // a survivor
  // Both creatures must be on the level's list beforehand, or a shorter list after the death would
  // mean nothing.
  ASSERT_EQ(lm->dinoList.size(), 2u);
  dead.health->ApplyDamage_SingleShot();
  // The level's reaction takes the dead creature off its list of live ones.
  EXPECT_EQ(lm->dinoList.size(), k.reacts ? 1u : 2u) << Info(k.mode).name << " " << k.tag;
}

// Trophy Hunt and Safari appear twice, with an ordinary creature and with a flyer, so the tag
// alone decides between those rows. Safari Escape does not react, although it shares the bar and
// the charge with Safari.
INSTANTIATE_TEST_SUITE_P(Table, Survivors,
                         ::testing::Values(ReactionCase{Mode::TrophyHunt, "Carnivorous", true},
                                           ReactionCase{Mode::Safari, "Herbivorous", true},
                                           ReactionCase{Mode::TrophyHunt, "Pteranodon", false},
                                           ReactionCase{Mode::Safari, "Pteranodon", false},
                                           ReactionCase{Mode::Campaign, "Carnivorous", false},
                                           ReactionCase{Mode::Adventure, "Carnivorous", false},
                                           ReactionCase{Mode::AnimalHunt, "Herbivorous", false},
                                           ReactionCase{Mode::SafariEscape, "Carnivorous", false},
                                           ReactionCase{Mode::DailyMission, "Carnivorous", false}));

TEST_F(Health, ADeathWithAWalkerHidesThePainOverlay) {
  Level(Mode::Campaign, 3);
  // The overlay is a freshly created object and so starts active; finding it inactive later is the
  // work of the death.
  gm->PainUI = E().CreateObject("PainUI");
  Creature c = MakeCreature({0, 0, 10});
  c.bodyZone->ApplyDamage(100);
  EXPECT_FALSE(gm->PainUI->activeSelf());
}

// ---------------------------------------------------------------- the player's health

class Player : public WeaponsTest {
 protected:
  void SetUpPlayer(int hp) {
    Level(Mode::Campaign, 3);
    eng::Engine::BuildScope scope(E());
    body = E().CreateObject("Player");
    body->tag = "Player";
    eng::GameObject* fx = E().CreateObject("FX", body);
    fx->transform().localPosition = {0, 1, 0};
    E().CreateObject("Head", body)->transform().localPosition = {0, 1.7f, 0.1f};
    log = body->AddComponent<stub::HitLog>();
    dm = body->AddComponent<DamageManager>();
    dm->hp = hp;
    // Called each time the manager spawns a dead body, so deadBodies counts the deaths that were
    // carried out. The new body has its own Head at no offset, which gives the pose copy something
    // to match by name.
    dm->deadbody = {[this](eng::Engine& e) {
      ++deadBodies;
      eng::GameObject* d = e.CreateObject("DeadBody");
      e.CreateObject("Head", d);
      return d;
    }};
    dm->DeadBodyLifeTime = 3;
    // Away from the origin, so a dead body left at its default place does not pass for one that
    // took over the position.
    body->transform().SetPosition({4, 0, 7});
  }
  eng::GameObject* body = nullptr;
  stub::HitLog* log = nullptr;
  DamageManager* dm = nullptr;
  int deadBodies = 0;
};

TEST_F(Player, ApplyDamageSendsOnHitAndReportsDeath) {
  SetUpPlayer(3);
  eng::GameObject* biter = E().CreateObject("Biter");
  EXPECT_FALSE(dm->ApplyDamage(1, {1, 0, 0}, biter, 2.5f));
  EXPECT_EQ(log->hits, 1);
  EXPECT_EQ(dm->hitobject.get(), biter);
  EXPECT_FLOAT_EQ(dm->distancedamage, 2.5f);
  EXPECT_FALSE(dm->ApplyDamage(1, {}, nullptr, 0, 7));
  EXPECT_EQ(dm->deadsuffix, 7);
  // The third point of damage takes the last of 3 hit points, and the answer turns to true with
  // that very blow.
  EXPECT_TRUE(dm->ApplyDamage(1, {}, nullptr, 0));
  EXPECT_EQ(dm->hp, 0);
  // Already dead: nothing changes and the answer stays yes.
  EXPECT_TRUE(dm->ApplyDamage(5, {}, nullptr, 0, 9));
  EXPECT_EQ(dm->hp, 0);
  // The three blows on the living body were reported; the fourth, after death, was not.
  EXPECT_EQ(log->hits, 3);
  // Neither the killing blow, which named no suffix, nor the later blow with 9 has replaced the 7.
  EXPECT_EQ(dm->deadsuffix, 7);
}

// The frame step watches the hit points itself, so a death is noticed even when they were not
// lowered through ApplyDamage. loadOnce then marks it as done, which keeps the following frames
// from spawning a body each.
TEST_F(Player, TheDeathRunsOnceThoughHitPointsStayAtZero) {
  SetUpPlayer(200);
  Frames(2);
  EXPECT_EQ(deadBodies, 0);
  dm->hp = 0;  // bitten under the walking controls, which subtract directly
  Frames(1);
  EXPECT_EQ(deadBodies, 1);
  EXPECT_TRUE(dm->loadOnce);
  EXPECT_EQ(E().time().timeScale, 0);  // the run is lost: the clock stops
  // The clock is set running again, so that a second death is not held back merely because time
  // stands still.
  E().time().timeScale = 1;
  dm->hp = -5;
  Frames(5);
  EXPECT_EQ(deadBodies, 1);
}

// A scene's score keeper; none of the game's scenes has one.
class Scores : public eng::Component, public ScoreManager {
  ENG_COMPONENT(Scores)
 public:
  std::vector<std::tuple<int, int, float>> added;
  void AddScore(int score, int suffix, float distance) override {
    added.emplace_back(score, suffix, distance);
  }
};

TEST_F(Player, ANonPlayerBodyHandsItsScoreToTheScenesScoreManager) {
  SetUpPlayer(2);
  Scores* off = E().CreateObject("OffScores")->AddComponent<Scores>();
  // The disabled keeper is created first, so a search that simply took the first one found would
  // hand the score to the wrong object.
  off->SetEnabled(false);
  Scores* on = E().CreateObject("Scores")->AddComponent<Scores>();
  dm->IsPlayer = false;
  dm->GiveScore = 40;
  Frames(1);
  dm->ApplyDamage(2, {}, nullptr, 12.5f, 3);
  Frames(1);
  EXPECT_TRUE(off->added.empty());
  ASSERT_EQ(on->added.size(), 1u);
  // The score comes from GiveScore, while the suffix and the distance are those of the killing
  // blow.
  EXPECT_EQ(on->added[0], std::make_tuple(40, 3, 12.5f));
  EXPECT_EQ(deadBodies, 1);
}

TEST_F(Player, TheDeadBodyTakesTheLivingPose) {
  SetUpPlayer(1);
  // After the turn the head's small forward offset points sideways, so copying positions without
  // rotation, or the root without its children, would put the dead head in the wrong place.
  body->transform().SetRotation(eng::Euler(0, 90, 0));
  Frames(1);
  dm->ApplyDamage(1, {}, nullptr, 0);
  Frames(1);
  eng::GameObject* dead = E().Find("DeadBody");
  ASSERT_NE(dead, nullptr);
  EXPECT_NEAR(eng::Distance(dead->transform().position(), body->transform().position()), 0, 1e-5);
  eng::Transform* head = dead->transform().Find("Head");
  ASSERT_NE(head, nullptr);
  EXPECT_NEAR(eng::Distance(head->position(), body->transform().Find("Head")->position()), 0, 1e-5);
  ASSERT_NE(dead->transform().Find("FX"), nullptr);  // the effects move over to the dead body
  // The effects are handed over and not copied, so the living body no longer has them.
  EXPECT_EQ(body->transform().Find("FX"), nullptr);
}

}  // namespace
