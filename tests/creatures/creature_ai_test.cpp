// Creature locomotion and attack: when a creature walks its route, chases or bites, and what
// a bite costs the player.
#include <any>

#include "creature_fixture.h"
#include "platform/physics/collider.h"

using creature_templates::DinoType;

namespace {

class CreatureAI : public CreatureTest {
 protected:
  // A raptor at the origin with a bite distance of 4 and an attack distance of 30.
  TestCreature Raptor(bool canAttack = true, bool steady = false) {
    TestCreature c = Spawn(DinoType::Velociraptor, {0, 0, 0}, {{0, 0, -10}, {0, 0, -20}}, canAttack);
    c.walker->MinBiteDist = 4;
    c.walker->MinAttackDist = 30;
    c.walker->steadyAttack = steady;
    return c;
  }
};

struct DistanceCase {
  const char* name;
  float playerAt;
  bool canAttack;
  bool steady;
  const char* clip;  // after one frame
  bool agentOn;
};
void PrintTo(const DistanceCase& k, std::ostream* os) { *os << k.name; }

class DistanceRules : public CreatureAI, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceRules, FirstMatchingRuleWithStrictBounds) {
  const DistanceCase& k = GetParam();
  TestCreature c = Raptor(k.canAttack, k.steady);
  PlacePlayer({k.playerAt, 0, 0});
  Frames(1);
  EXPECT_EQ(c.clip(), k.clip);
  EXPECT_EQ(c.agent->enabled(), k.agentOn);
  EXPECT_FLOAT_EQ(c.walker->dist2, k.canAttack || !k.steady ? k.playerAt : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Creatures, DistanceRules,
                         ::testing::Values(
                             // Exactly on either bound: neither chased nor bitten, the route goes on.
                             DistanceCase{"AtBiteDistance", 4, true, false, "walk", true},
                             DistanceCase{"AtAttackDistance", 30, true, false, "walk", true},
                             DistanceCase{"InsideAttackBand", 15, true, false, "run", true},
                             DistanceCase{"InsideBiteDistance", 3.99f, true, false, "bite", false},
                             DistanceCase{"BeyondAttackDistance", 31, true, false, "walk", true},
                             // A steady attacker chases from anywhere, bites close, and exactly at the bite
                             // distance does nothing that frame.
                             DistanceCase{"SteadyFarAway", 200, true, true, "run", true},
                             DistanceCase{"SteadyClose", 2, true, true, "bite", false},
                             DistanceCase{"SteadyAtBiteDistance", 4, true, true, "walk", true},
                             // Without canAttack nothing but the route, steady or not.
                             DistanceCase{"NoAttackClose", 2, false, false, "walk", true},
                             DistanceCase{"NoAttackSteadyClose", 2, false, true, "walk", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CreatureAI, BitingRaisesTheBiteDistanceToTenUntilTheChaseResumes) {
  TestCreature c = Raptor();
  PlacePlayer({3, 0, 0});
  Frames(1);
  ASSERT_EQ(c.clip(), "bite");
  EXPECT_FLOAT_EQ(c.walker->MinBiteDist, 10);
  EXPECT_TRUE(c.walker->Once);
  // 9 units away: still inside the raised bite distance, so the bite goes on.
  PlacePlayer({9, 0, 0});
  Frames(1);
  EXPECT_EQ(c.clip(), "bite");
  // 12 units: chased again, with the template's bite distance back.
  PlacePlayer({12, 0, 0});
  Frames(1);
  EXPECT_EQ(c.clip(), "run");
  EXPECT_FLOAT_EQ(c.walker->MinBiteDist, 4);
  EXPECT_FALSE(c.walker->Once);
  EXPECT_TRUE(c.agent->enabled());
}

TEST_F(CreatureAI, PlayerWhoGetsAwayFromABiteLeavesTheCreatureWalkingItsRoute) {
  TestCreature c = Raptor();
  PlacePlayer({3, 0, 0});
  Frames(1);
  ASSERT_EQ(c.clip(), "bite");
  const int hp = sniperHealth->hp;
  PlacePlayer({100, 0, 0});
  Frames(1);
  EXPECT_EQ(c.clip(), "walk");
  EXPECT_TRUE(c.agent->enabled());
  Frames(5);
  EXPECT_EQ(sniperHealth->hp, hp) << "no bite damage from afar";
}

TEST_F(CreatureAI, EachFrameOfTheBiteClipCostsOneHitPointThroughTheSniperBodysHealth) {
  Raptor();
  PlacePlayer({2, 0, 0});
  Frames(10);
  EXPECT_EQ(sniperHealth->hp, 190);
  EXPECT_EQ(walkerHealth->hp, 200);
  EXPECT_TRUE(painUI->activeSelf());
}

// A bite costs 60 health points a second whatever the frame rate; uneven frames carry their
// fractions instead of losing or doubling them.
TEST_F(CreatureAI, ABiteCostsSixtyHealthPointsASecondAtEveryFrameRate) {
  struct Rate {
    int frames;
    double dt;
  };
  for (Rate r : {Rate{30, 1.0 / 30}, Rate{60, 1.0 / 60}, Rate{144, 1.0 / 144}, Rate{240, 1.0 / 240},
                 Rate{7, 1.0 / 7}}) {
    sniperHealth->hp = 200;
    TestCreature c = Raptor();
    PlacePlayer({2, 0, 0});
    Frames(1);  // the creature's first frame starts the bite
    int start = sniperHealth->hp;
    Frames(r.frames, r.dt);
    EXPECT_NEAR(start - sniperHealth->hp, 60, 1) << r.frames << " frames a second";
    engine->Destroy(c.obj);
    Frames(1);
  }
}

// The player's body holds a biter at 0.8 of its bite distance, whichever side the player
// walks into it from; farther off it is left where it stands.
TEST_F(CreatureAI, APlayerWalkingIntoABiterPushesItBackToArmsLength) {
  TestCreature c = Raptor();
  PlacePlayer({0, 0, 3.5f});
  Frames(2);
  ASSERT_EQ(c.clip(), "bite");
  EXPECT_NEAR(c.position().z, 0, 1e-3) << "at 3.5 of 4 it stays";
  for (eng::Vec3 to : {eng::Vec3{0, 0, 1}, eng::Vec3{1, 0, 0.5f}, eng::Vec3{0.02f, 0, 0.01f}}) {
    PlacePlayer(c.position() + to);
    Frames(1);
    eng::Vec3 d = c.position() - sniper->transform().position();
    d.y = 0;
    EXPECT_NEAR(glm::length(d), 3.2f, 1e-3) << to.x << "," << to.z;
    EXPECT_GT(glm::dot(glm::normalize(d), glm::normalize(-to)), 0.99f)
        << "pushed straight away from the player";
  }
}

TEST_F(CreatureAI, UnderWalkingControlsTheWalkerBodyIsHuntedAndLosesHealthDirectly) {
  gm->playerControl = GameManagerScript::Control::non_sniper;
  TestCreature c = Raptor();
  walker->transform().SetPosition({2, 0, 0});
  sniper->transform().SetPosition({500, 0, 0});
  Frames(10);
  EXPECT_EQ(c.walker->Shooter.get(), walker);
  EXPECT_EQ(walkerHealth->hp, 190);
  EXPECT_EQ(sniperHealth->hp, 200);
  walkerHealth->hp = 1;
  Frames(1);
  EXPECT_TRUE(c.walker->notOnce);
}

TEST_F(CreatureAI, BiteSoundRestartsOncePerFrameInsideTheFourHealthBands) {
  Raptor();
  PlacePlayer({2, 0, 0});
  std::vector<int> soundAt;
  std::size_t before = Plays("bite");
  for (int frame = 0; frame < 205 && sniperHealth->hp > 0; ++frame) {
    Frames(1);
    if (Plays("bite") > before) soundAt.push_back(sniperHealth->hp);
    before = Plays("bite");
  }
  std::vector<int> expected;
  for (int band : {194, 124, 84, 14})
    for (int hp = band; hp > band - 4; --hp) expected.push_back(hp);
  EXPECT_EQ(soundAt, expected);
}

TEST(BiteSoundBands, EdgesOfEachBand) {
  for (int hp : {191, 194, 121, 124, 81, 84, 11, 14}) EXPECT_TRUE(WayPointScript::InBiteSoundBand(hp)) << hp;
  for (int hp : {190, 195, 120, 125, 80, 85, 10, 15, 0, 200})
    EXPECT_FALSE(WayPointScript::InBiteSoundBand(hp)) << hp;
}

TEST_F(CreatureAI, WhilePausedCreaturesNeitherActNorBite) {
  Raptor();
  PlacePlayer({2, 0, 0});
  Frames(3);
  ASSERT_EQ(sniperHealth->hp, 197);
  E().time().timeScale = 0;
  Frames(10);
  EXPECT_EQ(sniperHealth->hp, 197);
  E().time().timeScale = 1;
  Frames(1);
  EXPECT_EQ(sniperHealth->hp, 196);
}

TEST_F(CreatureAI, AnIdleCreatureIgnoresThePlayerAndAHitOnlyStartlesItTowardsItsFirstWaypoint) {
  BakeGround();
  TestCreature c = Raptor();
  c.walker->idle = true;
  PlacePlayer({2, 0, 0});
  Frames(2);
  EXPECT_EQ(c.clip(), "idle");
  EXPECT_FLOAT_EQ(c.agent->speed, 0);
  Frames(30);
  EXPECT_EQ(sniperHealth->hp, 200);

  c.ai->PlayAnim();
  EXPECT_EQ(c.clip(), "run");
  EXPECT_FLOAT_EQ(c.agent->speed, c.ai->runSpeed);
  RunFor(c.ai->runTime + 0.1);
  EXPECT_EQ(c.clip(), "walk");
  RunFor(10);
  // It headed for the waypoint chosen at the start (the last one) and stopped there.
  EXPECT_LT(glm::distance(c.position(), eng::Vec3(0, 0, -20)), 1.0f);
  EXPECT_EQ(sniperHealth->hp, 200);
}

TEST_F(CreatureAI, ADeadCreaturesClipIsNeverReplacedByWalkOrIdle) {
  TestCreature c = Raptor();
  PlacePlayer({200, 0, 0});
  Frames(1);
  c.ai->PlayAnim();  // ChangeToWalk is due runTime seconds later
  c.health->Die();
  ASSERT_EQ(c.clip(), "die");
  RunFor(c.ai->runTime + 0.5);
  c.ai->ChangeToIdle();
  c.ai->ChangeToWalk();
  EXPECT_EQ(c.clip(), "die");
  EXPECT_EQ(sniperHealth->hp, 200);
}

// A death ends lying on the ground, level: killed above it (a slope, a leap, looking up at a
// player it bit) it falls there; killed below it, it comes up onto it.
TEST_F(CreatureAI, ADeadCreatureComesToRestLevelOnTheGroundUnderIt) {
  auto* ground = E().CreateObject("Terrain")->AddComponent<eng::TerrainCollider>();
  ground->transform().SetPosition({-50, 0, -50});
  ground->SetHeights(2, 2, 100, {1, 1, 1, 1});  // flat, 1 m up
  for (float killedAt : {2.5f, 0.2f}) {
    TestCreature c = Raptor();
    PlacePlayer({200, 0, 0});
    c.obj->transform().SetPosition({0, killedAt, 0});
    c.obj->transform().SetRotation(eng::Euler(-30, 45, 0));  // facing up at someone
    Frames(1);
    c.health->Die();
    RunFor(1.5);
    EXPECT_NEAR(c.position().y, 1, 1e-3) << "killed at " << killedAt;
    eng::Vec3 f = c.obj->transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-4);
    EXPECT_NEAR(std::atan2(f.x, f.z) * 57.29578f, 45, 0.1f) << "it keeps the way it faced";
    E().Destroy(c.obj);
    Frames(1);
  }
}

TEST_F(CreatureAI, TheRouteStartsAtItsLastWaypointAndWrapsFromTheFirst) {
  BakeGround();
  TestCreature c = Spawn(DinoType::Velociraptor, {0, 0, 0}, {{15, 0, 0}, {15, 0, 15}, {0, 0, 15}});
  PlacePlayer({500, 0, 500});
  std::vector<int> order;
  for (int frame = 0; frame < 60 * 40 && order.size() < 5; ++frame) {
    Frames(1);
    if (order.empty() || order.back() != c.walker->num) order.push_back(c.walker->num);
  }
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 2, 0}));
}

TEST_F(CreatureAI, WithOneWaypointTheCreatureWalksThereAndStays) {
  BakeGround();
  TestCreature c = Spawn(DinoType::Velociraptor, {0, 0, 0}, {{12, 0, 0}});
  PlacePlayer({500, 0, 500});
  RunFor(12);
  EXPECT_EQ(c.walker->num, 0);
  EXPECT_LT(glm::distance(c.position(), eng::Vec3(12, 0, 0)), c.walker->minDist);
  EXPECT_EQ(c.clip(), "walk");
}

TEST_F(CreatureAI, AnEscapingCreatureRunsItsRoute) {
  TestCreature c = Raptor();
  c.ai->tryEscape = true;
  PlacePlayer({500, 0, 0});
  Frames(1);
  EXPECT_EQ(c.clip(), "run");
  EXPECT_FLOAT_EQ(c.agent->speed, c.ai->runSpeed);
}

TEST_F(CreatureAI, ACreatureWithAnEmptyRouteNeverGetsItsReferencesAndNeverBites) {
  TestCreature c = Spawn(DinoType::Velociraptor, {0, 0, 0}, {});
  c.walker->MinBiteDist = 4;
  PlacePlayer({1, 0, 0});
  Frames(20);
  EXPECT_FALSE(c.walker->dmg);
  EXPECT_FALSE(c.walker->Shooter);
  EXPECT_FLOAT_EQ(c.walker->mbd, 0);
  EXPECT_EQ(sniperHealth->hp, 200);
}

TEST_F(CreatureAI, FreezeStopsTheClipAndHoldsTheAgentOff) {
  BakeGround();
  TestCreature c = Raptor();
  PlacePlayer({500, 0, 0});
  Frames(5);
  ASSERT_TRUE(c.anim->isPlaying());
  ASSERT_TRUE(c.ai->CallMethod("Freeze", std::any(true)));
  EXPECT_FALSE(c.anim->isPlaying());
  EXPECT_FALSE(c.agent->enabled());
  EXPECT_TRUE(c.agent->isStopped);
  const eng::Vec3 at = c.position();
  RunFor(2);
  EXPECT_LT(glm::distance(c.position(), at), 0.01f);
  c.ai->Freeze(false);
  EXPECT_TRUE(c.agent->enabled());
  EXPECT_FALSE(c.agent->isStopped);
  EXPECT_EQ(c.clip(), "walk");
}

// A hit's pending return to walking must not wake a creature the bullet-time shot froze.
TEST_F(CreatureAI, AFrozenCreatureStaysStillWhenAHitsRunTimeEnds) {
  BakeGround();
  TestCreature c = Raptor();
  PlacePlayer({500, 0, 0});
  Frames(5);
  c.ai->PlayAnim();
  RunFor(1);
  c.ai->Freeze(true);
  RunFor(c.ai->runTime);
  EXPECT_FALSE(c.anim->isPlaying());
  EXPECT_FALSE(c.agent->enabled());
}

// The bullet-time shot holds the creature until the bullet lands: a frozen creature neither
// chases nor bites, wherever the player stands.
TEST_F(CreatureAI, AFrozenCreatureNeitherChasesNorBitesUntilReleased) {
  for (float playerAt : {15.0f, 2.0f}) {
    for (bool steady : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "player at " << playerAt << (steady ? ", steady" : ""));
      TestCreature c = Raptor(true, steady);
      PlacePlayer({500, 0, 0});
      Frames(2);
      sniperHealth->hp = 200;
      c.ai->Freeze(true);
      PlacePlayer({playerAt, 0, 0});
      Frames(5);
      EXPECT_FALSE(c.anim->isPlaying());
      EXPECT_FALSE(c.agent->enabled());
      EXPECT_EQ(sniperHealth->hp, 200);
      // Released: the rules apply again.
      c.ai->Freeze(false);
      Frames(1);
      EXPECT_EQ(c.clip(), playerAt < 4 ? "bite" : "run");
      E().Destroy(c.obj);
      Frames(1);
    }
  }
}

TEST_F(CreatureAI, StartSetsClipSpeedsAndWalkSpeed) {
  TestCreature c = Raptor();
  c.ai->walkSpeed = 1.5f;
  c.ai->walkAnimationSpeed = 0.5f;
  c.ai->runAnimationSpeed = 2;
  c.ai->biteAnimationSpeed = 3;
  c.ai->dieAnimationSpeed = 4;
  PlacePlayer({500, 0, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(c.agent->speed, 1.5f);
  EXPECT_FLOAT_EQ((*c.anim)["walk"].speed, 0.5f);
  EXPECT_FLOAT_EQ((*c.anim)["run"].speed, 2);
  EXPECT_FLOAT_EQ((*c.anim)["bite"].speed, 3);
  EXPECT_FLOAT_EQ((*c.anim)["die"].speed, 4);
}

TEST_F(CreatureAI, OperationsOtherSubsystemsCallByNameAreExposed) {
  TestCreature c = Raptor();
  for (const char* m :
       {"SetDestination", "PlayAnim", "ChangeToWalk", "PlayRunAnim", "ChangeToIdle", "Freeze"})
    EXPECT_TRUE(c.ai->HasMethod(m)) << m;
  for (const char* m : {"AttackPlayer", "BitePlayer"}) EXPECT_TRUE(c.walker->HasMethod(m)) << m;
  Frames(1);
  ASSERT_TRUE(c.ai->CallMethod("PlayRunAnim"));
  EXPECT_EQ(c.clip(), "run");
}

}  // namespace
