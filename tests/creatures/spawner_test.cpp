// Spawners and the roaming scenery animals.
#include <set>

#include "creature_fixture.h"
#include "creatures/disable_colliders.h"
#include "creatures/distance_checker.h"
#include "creatures/instantiate_dinos.h"
#include "creatures/no_rand_animals.h"
#include "creatures/random_animal_ai.h"
#include "creatures/random_animal_manager.h"
#include "creatures/way_poin_for_random_animal.h"
#include "gameplay/level_manager.h"
#include "platform/physics/collider.h"
#include "scenes/level_content.h"
#include "state/progress_store.h"

namespace {

// The fixture sets up a level manager with one level root below it. `Make` builds a spawner under
// that root, the test changes its options, and the first frame starts it and creates the creature.
// The result is then read from two places: the spawner's `dino` and the manager's `dinoList`.
class Spawners : public CreatureTest {
 protected:
  Spawners() {
    eng::GameObject* holder = E().CreateObject("LevelManager");
    lm = holder->AddComponent<LevelManager>();
    levelRoot = E().CreateObject("Campaign_1", holder);
  }

  // A spawner under the level root at (5, 0, 5) with a route of the given points.
  InstantiateDinos* Make(int type, const std::vector<eng::Vec3>& route = {{0, 0, 20}, {20, 0, 20}}) {
    // The scope keeps the spawner from running before its fields are set. Options changed after
    // `Make` returns still count, as long as no frame has run in between.
    eng::Engine::BuildScope scope(E());
    eng::GameObject* way = E().CreateObject("wayPoint", levelRoot);
    // The points become children of `wayPoint` in the order of the route, and the creature's
    // waypoints are expected in that same order.
    for (std::size_t i = 0; i < route.size(); ++i)
      E().CreateObject("point_" + std::to_string(i), way)->transform().SetPosition(route[i]);
    eng::GameObject* o = E().CreateObject("spawner", levelRoot);
    o->transform().SetPosition({5, 0, 5});
    auto* s = o->AddComponent<InstantiateDinos>();
    // The list is indexed by `dinoType`, so its order has to match the enum.
    s->Dinos = creature_templates::SpawnerTemplates();
    s->dinoType = InstantiateDinos::DinoType(type);
    s->wayPoint = way;
    s->Sniper_Player = sniper;
    s->Walker_Player = walker;
    return s;
  }

  // Counting by tag also finds a creature that was created but never registered with the level,
  // which `dinoList` alone would not reveal.
  int CreaturesInScene() {
    return int(E().FindGameObjectsWithTag("Carnivorous").size() +
               E().FindGameObjectsWithTag("Herbivorous").size());
  }

  LevelManager* lm = nullptr;
  eng::GameObject* levelRoot = nullptr;
};

class SpawnerKinds : public Spawners, public ::testing::WithParamInterface<int> {};

TEST_P(SpawnerKinds, KindsOutsideTheListCreateNothingAndRegisterNothing) {
  InstantiateDinos* s = Make(GetParam());
  Frames(3);
  EXPECT_FALSE(s->dino);
  EXPECT_TRUE(lm->dinoList.empty());
  EXPECT_EQ(CreaturesInScene(), 0);
}
// Valid kinds run from 0 to 16, so these are one below the list, the first one past its end and
// one far beyond it.
INSTANTIATE_TEST_SUITE_P(Creatures, SpawnerKinds, ::testing::Values(-1, 17, 40));

TEST_F(Spawners, EveryKindOfTheListIsCreatedAtTheSpawnerAndRegisteredWithTheLevel) {
  std::vector<InstantiateDinos*> spawners;
  // The spawners are made in the order of their kinds, and the check of `dinoList` against the
  // same index further down relies on their registering in that order.
  for (int type = 0; type < InstantiateDinos::kDinoTypeCount; ++type) spawners.push_back(Make(type));
  Frames(2);
  ASSERT_EQ(lm->dinoList.size(), 17u);
  for (int type = 0; type < InstantiateDinos::kDinoTypeCount; ++type) {
    eng::GameObject* dino = spawners[std::size_t(type)]->dino.get();
    ASSERT_TRUE(dino) << type;
    auto* health = dino->GetComponent<CharacterDamage>();
    EXPECT_EQ(health->kind, content::kKinds[std::size_t(type)]);
    EXPECT_EQ(dino->tag, content::KindTag(content::kKinds[std::size_t(type)]));
    EXPECT_EQ(health->levelManager.get(), lm);
    EXPECT_EQ(lm->dinoList[std::size_t(type)].get(), dino);
    EXPECT_EQ(dino->transform().parent(), nullptr) << "creatures are scene roots";
  }
}

TEST_F(Spawners, TheCreatureTakesItsRouteAndTheSpawnersOptionsBeforeItStarts) {
  InstantiateDinos* s =
      Make(int(InstantiateDinos::DinoType::Tyrannosaurus_Rex), {{1, 0, 30}, {2, 0, 30}, {3, 0, 30}});
  // The options are set before the first frame because the spawner reads them when it creates the
  // creature. Some arrive under other names: `instantAttack` becomes `steadyAttack` on the route,
  // and `iEscape` becomes `tryEscape` on the creature's AI.
  s->canAttack = true;
  s->instantAttack = true;
  s->alterRunSpeed = true;
  s->speedValue = 11;
  s->alterWalkSpeed = true;
  s->spWalkValue = 0.75f;
  s->iEscape = true;
  s->iIdle = true;
  s->alterSize = true;
  s->sizeValues = {2, 2, 2};
  s->dontKill = true;
  Frames(1);  // the spawner starts and creates the creature
  ASSERT_TRUE(s->dino);
  auto* route = s->dino->GetComponent<WayPointScript>();
  auto* ai = s->dino->GetComponent<DinoAI>();
  ASSERT_EQ(route->waypoints.size(), 3u);
  // The points have x = 1, 2 and 3, so this loop checks their order and not only their number.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(route->waypoints[std::size_t(i)]->transform().position().x, float(i + 1));
  EXPECT_EQ(route->Sniper_Player.get(), sniper);
  EXPECT_EQ(route->Walker_Player.get(), walker);
  EXPECT_TRUE(route->canAttack);
  EXPECT_TRUE(route->steadyAttack);
  EXPECT_FLOAT_EQ(ai->runSpeed, 11);
  EXPECT_FLOAT_EQ(ai->walkSpeed, 0.75f);
  EXPECT_TRUE(ai->tryEscape);
  EXPECT_TRUE(route->idle);
  EXPECT_EQ(s->dino->transform().localScale, eng::Vec3(2));
  // `dontKill` reaches the creature as a request to switch off its hit colliders. The request is
  // still pending here because the creature itself has not had a frame yet; the next frame serves
  // it and clears the flag.
  EXPECT_TRUE(s->dino->GetComponent<DisableColliders>()->removeColliders);
  Frames(1);  // the creature's own start and first frame
  EXPECT_EQ(ai->anim->currentClip(), "idle");
  EXPECT_FALSE(s->dino->GetComponent<DisableColliders>()->removeColliders);
  for (auto* c : s->dino->GetComponentsInChildren<eng::Collider>())
    EXPECT_FALSE(c->enabled()) << c->gameObject()->name;
}

TEST_F(Spawners, WithoutOverridesTheTemplateValuesStay) {
  InstantiateDinos* s = Make(int(InstantiateDinos::DinoType::Wolf));
  // The values are filled in but their `alter...` flags stay off. 99 and 5 are far from the
  // template's numbers, so a value applied without its flag would show at once.
  s->speedValue = 99;
  s->spWalkValue = 99;
  s->sizeValues = {5, 5, 5};
  Frames(2);
  auto* ai = s->dino->GetComponent<DinoAI>();
  EXPECT_LT(ai->runSpeed, 99);
  EXPECT_LT(ai->walkSpeed, 99);
  EXPECT_EQ(s->dino->transform().localScale, eng::Vec3(1));
  EXPECT_FALSE(s->dino->GetComponent<WayPointScript>()->steadyAttack);
  for (auto* c : s->dino->GetComponentsInChildren<eng::Collider>()) EXPECT_TRUE(c->enabled());
}

TEST_F(Spawners, AnEmptyWayPointGivesAnEmptyRouteButTheCreatureStillCounts) {
  // The empty braces replace the default route of two points, so `wayPoint` exists but has no
  // children.
  InstantiateDinos* s = Make(int(InstantiateDinos::DinoType::Buffalo), {});
  Frames(3);
  ASSERT_TRUE(s->dino);
  EXPECT_TRUE(s->dino->GetComponent<WayPointScript>()->waypoints.empty());
  EXPECT_EQ(lm->dinoList.size(), 1u);
}

TEST_F(Spawners, AMissingTemplateEntryRegistersNothing) {
  InstantiateDinos* shortList = Make(9);
  // Kind 9 is a valid kind, but the list now ends at index 4. The other spawner covers the second
  // way to lack a template: an index within the list whose entry is null.
  shortList->Dinos.resize(5);
  InstantiateDinos* hole = Make(2);
  hole->Dinos[2] = nullptr;
  Frames(3);
  EXPECT_FALSE(shortList->dino);
  EXPECT_FALSE(hole->dino);
  EXPECT_TRUE(lm->dinoList.empty());
  EXPECT_EQ(CreaturesInScene(), 0);
}

TEST_F(Spawners, KeepingDistanceToTheJeepTakesOnlyTheHorizontalPositionFromIt) {
  eng::GameObject* jeep = E().CreateObject("jeep");
  jeep->transform().SetPosition({-20, 3, 40});
  {
    // The checker is built before the spawner so that its offsets are already measured when the
    // spawner reads them in the same first frame.
    eng::Engine::BuildScope scope(E());
    // Measured first: | |-20| - |25| | = 5 and | |40| - |35| | = 5.
    eng::GameObject* c = E().CreateObject("distCheck", levelRoot);
    c->transform().SetPosition({25, 0, 35});
    c->AddComponent<DistanceChecker>()->jeep = jeep;
  }
  InstantiateDinos* s = Make(int(InstantiateDinos::DinoType::Lion));
  // The height of 7 differs from the jeep's 3, so the result shows which of the two was used.
  s->transform().SetPosition({0, 7, 0});
  s->keepDistToJeep = true;
  s->distCheckRef = levelRoot->transform().Find("distCheck")->gameObject()->GetComponent<DistanceChecker>();
  s->jeepTrans = jeep;
  Frames(1);
  // x is the jeep's plus the offset, -20 + 5 = -15, and z is the jeep's minus the offset, 40 - 5 =
  // 35. The height stays the spawner's own.
  EXPECT_EQ(s->transform().position(), eng::Vec3(-15, 7, 35));
  ASSERT_TRUE(s->dino);
  EXPECT_EQ(s->dino->transform().position(), eng::Vec3(-15, 7, 35));
}

TEST_F(Spawners, KeepDistanceWithoutACheckerLeavesTheSpawnerWhereItIs) {
  eng::GameObject* jeep = E().CreateObject("jeep");
  jeep->transform().SetPosition({-20, 3, 40});
  InstantiateDinos* s = Make(int(InstantiateDinos::DinoType::Lion));
  // `distCheckRef` is left unset on purpose of this case: without offsets the spawner must not
  // move, yet it still has to create its creature.
  s->keepDistToJeep = true;
  s->jeepTrans = jeep;
  Frames(1);
  EXPECT_EQ(s->transform().position(), eng::Vec3(5, 0, 5));
  EXPECT_TRUE(s->dino);
}

// ---------------------------------------------------------------- roaming animals

class Roaming : public CreatureTest {
 protected:
  // The settings are looked up by the enum's value, so the list of environments has to keep the
  // order of `environment::Kind`.
  RandomAnimalManager* Build(environment::Kind kind = environment::Kind::Day) {
    const environment::Settings& env = environment::All()[std::size_t(kind)];
    return creature_templates::BuildRoamingAnimals(E(), nullptr, env);
  }
  // Only each animal's own switch is read, which counts as 1 when on and 0 when off.
  static int Visible(RandomAnimalManager* m) {
    int n = 0;
    for (auto& a : m->animalsStuff) n += a->activeSelf();
    return n;
  }
};

TEST_F(Roaming, EveryEnvironmentHasItsScenery) {
  for (auto& env : environment::All()) {
    RandomAnimalManager* m = creature_templates::BuildRoamingAnimals(E(), nullptr, env);
    EXPECT_GE(m->animalsStuff.size(), 3u) << env.scene;
    for (auto& a : m->animalsStuff) {
      EXPECT_TRUE(a->GetComponent<RandomAnimalAI>());
      EXPECT_EQ(a->tag, "Untagged") << "scenery is no target";
    }
  }
}

TEST_F(Roaming, NeverAppearInAnimalHunt) {
  // The flag has to be stored before the frame runs, since the mode decides whether the animals
  // are shown.
  store::SetFlag(keys::AnimalHuntMode, true);
  RandomAnimalManager* m = Build();
  Frames(1);
  EXPECT_EQ(Visible(m), 0);
}

TEST_F(Roaming, VanishInALevelMarkedNoRandAnimalsWhateverTheMode) {
  // Campaign mode is set here so that Animal Hunt cannot be the reason for the animals vanishing;
  // only the level's marker is left.
  store::SetFlag(keys::CampaignMode, true);
  RandomAnimalManager* m = Build();
  eng::GameObject* level = E().CreateObject("level");
  creature_templates::MarkNoRandAnimals(level, m);
  // The animals are visible until a frame has run. Without this check an empty or already hidden
  // set would pass the test too.
  EXPECT_GT(Visible(m), 0);
  Frames(1);  // the marker asks when it starts; the manager serves it in its frame step
  EXPECT_EQ(Visible(m), 0);
  EXPECT_FALSE(m->deActivate);
}

TEST_F(Roaming, WithNothingToHideARequestStaysPending) {
  auto* m = E().CreateObject("manager")->AddComponent<RandomAnimalManager>();
  // The manager has no animals, so the request cannot be carried out and the flag must survive.
  // This is the opposite of `DisableColliders`, which clears its flag even when its list is empty.
  m->deActivate = true;
  Frames(3);
  EXPECT_TRUE(m->deActivate);
}

TEST_F(Roaming, TheFirstDestinationIsSetEvenWhenTheWalkerStartsBeforeTheAgentLookup) {
  BakeGround();
  eng::GameObject* a = E().CreateObject("animal");
  std::vector<eng::Ref<eng::GameObject>> points;
  for (int i = 0; i < 3; ++i) {
    auto* p = E().CreateObject("wp" + std::to_string(i));
    p->transform().SetPosition({20.0f * float(i + 1), 0, 0});
    points.emplace_back(p);
  }
  a->AddComponent<eng::NavMeshAgent>();
  // The order of the components matters: this one starts before `RandomAnimalAI`, and the first
  // destination must still reach the agent.
  auto* walker = a->AddComponent<WayPoinForRandomAnimal>();  // before RandomAnimalAI
  walker->waypoints = points;
  // Index 1 is the second point, at x = 20 * (1 + 1) = 40, which is the destination expected
  // below. The default index would not prove that `num` is respected.
  walker->num = 1;
  a->AddComponent<RandomAnimalAI>();
  Frames(2);
  EXPECT_EQ(a->GetComponent<eng::NavMeshAgent>()->destination(), eng::Vec3(40, 0, 0));
}

TEST_F(Roaming, AReachedWaypointIsReplacedByARandomOne) {
  eng::GameObject* a = E().CreateObject("animal");
  std::vector<eng::Ref<eng::GameObject>> points;
  for (int i = 0; i < 4; ++i) {
    auto* p = E().CreateObject("wp" + std::to_string(i));
    // The animal also stands at the origin, so a new waypoint can be picked again and again
    // without any walking.
    p->transform().SetPosition({0, 0, 0});  // every waypoint is reached at once
    points.emplace_back(p);
  }
  a->AddComponent<eng::NavMeshAgent>();
  a->AddComponent<RandomAnimalAI>();
  auto* walker = a->AddComponent<WayPoinForRandomAnimal>();
  walker->waypoints = points;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    seen.insert(walker->num);
  }
  // The set must match exactly: a missing number means that a waypoint is never chosen, and an
  // extra one that an index ran outside the list. With equal chances and a draw each frame, 200
  // frames leave practically no room for missing one of four.
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
