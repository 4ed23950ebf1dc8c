#include <gtest/gtest.h>

#include "physics_test_util.h"

namespace phys_test {
namespace {

using Events = std::vector<std::string>;

// A 4 m trigger volume at the origin and a capsule walker to the west of it.
struct TriggerTest : PhysicsFixture {
  GameObject* zone = nullptr;
  TriggerLog* zoneLog = nullptr;
  GameObject* walker = nullptr;
  TriggerLog* walkerLog = nullptr;

  void SetUp() override {
    zone = Box("Zone", {0, 1, 0}, {4, 2, 4});
    zone->GetComponent<BoxCollider>()->isTrigger = true;
    zoneLog = zone->AddComponent<TriggerLog>();
    walker = engine.CreateObject("Walker");
    walker->transform().SetPosition({-6, 1, 0});
    auto* cap = walker->AddComponent<CapsuleCollider>();
    cap->radius = 0.4f;
    cap->height = 1.8f;
    walkerLog = walker->AddComponent<TriggerLog>();
  }

  // Walks the capsule along x one frame at a time and notes where each zone event happened.
  std::vector<std::pair<std::string, float>> WalkTo(float x, float speed = 3) {
    std::vector<std::pair<std::string, float>> at;
    std::size_t seen = zoneLog->events.size();
    Transform& t = walker->transform();
    while (t.position().x < x) {
      t.SetPosition(t.position() + Vec3(speed / 60, 0, 0));
      Frames(1);
      for (; seen < zoneLog->events.size(); ++seen) at.push_back({zoneLog->events[seen], t.position().x});
    }
    return at;
  }
};

TEST_F(TriggerTest, EnterOnceAndExitOnceAsACapsuleWalksThrough) {
  auto at = WalkTo(6, 1.2f);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_EQ(at[0].first, "enter:Walker");
  EXPECT_EQ(at[1].first, "exit:Walker");
  // The overlap is exact (box edge at 2, capsule radius 0.4), within one step of walking.
  float step = 1.2f * 0.02f + 1.2f / 60;
  EXPECT_NEAR(at[0].second, -2.4f, step);
  EXPECT_NEAR(at[1].second, 2.4f, step);
  // Both sides hear it, each about the other.
  EXPECT_EQ(walkerLog->events, (Events{"enter:Zone", "exit:Zone"}));
  EXPECT_EQ(world().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, ACharacterControllerSetsItOffToo) {
  walker->GetComponent<CapsuleCollider>()->SetEnabled(false);
  auto* cc = walker->AddComponent<CharacterController>();
  cc->radius = 0.4f;
  cc->height = 1.8f;
  for (int i = 0; i < 60 * 5; ++i) {
    cc->Move({3.0f / 60, 0, 0});
    Frames(1);
  }
  EXPECT_EQ(zoneLog->events, (Events{"enter:Walker", "exit:Walker"}));
}

TEST_F(TriggerTest, ExitWhenTheColliderGoesAwayInside) {
  WalkTo(0);
  ASSERT_EQ(zoneLog->events, Events{"enter:Walker"});
  // Switched off inside: the zone hears the exit at once; the walker's own object is inactive.
  walker->SetActive(false);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Walker", "exit:Walker"}));
  EXPECT_EQ(walkerLog->events, Events{"enter:Zone"});
  // Back on inside: a fresh enter on the next step.
  walker->SetActive(true);
  Frames(2);
  EXPECT_EQ(zoneLog->events, (Events{"enter:Walker", "exit:Walker", "enter:Walker"}));
  // Only the collider component disabled: both objects are still there and both hear it.
  walker->GetComponent<CapsuleCollider>()->SetEnabled(false);
  EXPECT_EQ(zoneLog->events.back(), "exit:Walker");
  EXPECT_EQ(walkerLog->events.back(), "exit:Zone");
  walker->GetComponent<CapsuleCollider>()->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(zoneLog->events.back(), "enter:Walker");
  // Destroyed inside: the zone hears the exit while the walker still exists.
  engine.Destroy(walker);
  Frames(1);
  EXPECT_EQ(zoneLog->events.back(), "exit:Walker");
  EXPECT_EQ(zoneLog->events.size(), 6u);
  EXPECT_EQ(world().triggerPairCount(), 0u);
}

TEST_F(TriggerTest, TheTriggerSwitchedOffOrDestroyedReleasesWhatIsInside) {
  WalkTo(0);
  zone->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(walkerLog->events, (Events{"enter:Zone", "exit:Zone"}));
  zone->GetComponent<BoxCollider>()->SetEnabled(true);
  Frames(2);
  engine.Destroy(zone);
  Frames(1);
  EXPECT_EQ(walkerLog->events, (Events{"enter:Zone", "exit:Zone", "enter:Zone", "exit:Zone"}));
}

TEST_F(TriggerTest, GroundAndBuildingsAreNotReported) {
  // The zone sits half in the ground, and a static box (a rock) overlaps it: only the rock counts.
  Terrain({-10, 0.5f, -10}, 11, 11, 2, [](float, float) { return 0.0f; });
  GameObject* hut = engine.CreateObject("Hut");
  auto* mesh = hut->AddComponent<MeshCollider>();
  mesh->SetMesh({{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}, {0, 3, 0}},
                {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0});
  Box("Rock", {1.5f, 0.5f, 1.5f}, {1, 1, 1});
  Frames(3);
  EXPECT_EQ(zoneLog->events, Events{"enter:Rock"});
}

TEST_F(TriggerTest, IgnoredLayersAndDisabledComponentsHearNothing) {
  walker->layer = 9;
  world().IgnoreLayerCollision(0, 9);
  WalkTo(6);
  EXPECT_TRUE(zoneLog->events.empty());
  world().IgnoreLayerCollision(0, 9, false);
  EXPECT_FALSE(world().GetIgnoreLayerCollision(0, 9));
  zoneLog->SetEnabled(false);
  walker->transform().SetPosition({-6, 1, 0});
  WalkTo(6);
  EXPECT_TRUE(zoneLog->events.empty());
  EXPECT_EQ(walkerLog->events, (Events{"enter:Zone", "exit:Zone"}));
}

// Deactivates the root of whatever enters, as an escape volume does with a creature.
class Swallow : public Component {
  ENG_COMPONENT(Swallow)
 public:
  int enters = 0;
  void OnTriggerEnter(Collider* other) override {
    ++enters;
    other->transform().root()->gameObject()->SetActive(false);
  }
};

TEST_F(TriggerTest, AHandlerSwitchingTheOtherOffEndsItsOtherPairsCleanly) {
  zoneLog->SetEnabled(false);
  auto* swallow = zone->AddComponent<Swallow>();
  // A creature with two body colliders that enter in the same step.
  GameObject* creature = engine.CreateObject("Creature");
  creature->transform().SetPosition({-1, 0, 0});
  Box("Front", {-1, 1, 0.5f}, {0.5f, 0.5f, 0.5f}, 0, creature);
  Box("Back", {-1, 1, -0.5f}, {0.5f, 0.5f, 0.5f}, 0, creature);
  Frames(3);
  EXPECT_EQ(swallow->enters, 1);
  EXPECT_FALSE(creature->activeSelf());
  EXPECT_EQ(world().triggerPairCount(), 0u);
}

class Thrower : public Component {
  ENG_COMPONENT(Thrower)
 public:
  void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
};

TEST_F(TriggerTest, AThrowingHandlerDoesNotStopTheOthers) {
  zone->AddComponent<Thrower>();
  auto* after = zone->AddComponent<TriggerLog>();
  WalkTo(0);
  EXPECT_EQ(zoneLog->events, Events{"enter:Walker"});
  EXPECT_EQ(after->events, Events{"enter:Walker"});
}

}  // namespace
}  // namespace phys_test
