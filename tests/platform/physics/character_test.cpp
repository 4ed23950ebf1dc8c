#include <gtest/gtest.h>

#include <limits>

#include "physics_test_util.h"

namespace phys_test {
namespace {

// A walker (radius 0.5, height 2, origin at its feet) on flat ground at y = 0.
struct CharacterTest : PhysicsFixture {
  GameObject* player = nullptr;
  CharacterController* cc = nullptr;

  void SetUp() override {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    player = engine.CreateObject("Player");
    player->tag = "Player";
    cc = player->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    cc->height = 2;
    cc->radius = 0.5f;
  }

  // Puts the walker somewhere and lets it settle for half a second.
  void Place(const Vec3& feet) {
    player->transform().SetPosition(feet);
    Walk({0, 0, 0}, 0.5);
  }

  // Walks at `speed` for `seconds`, one SimpleMove per frame; returns the grounded share in %.
  int Walk(const Vec3& speed, double seconds) {
    int grounded = 0, n = int(seconds * 60);
    for (int i = 0; i < n; ++i) {
      grounded += cc->SimpleMove(speed);
      Frames(1);
    }
    return grounded * 100 / n;
  }
  Vec3 feet() const { return player->transform().position(); }
};

TEST_F(CharacterTest, StandsOnTheGroundAtSkinHeight) {
  Place({0, 3, 0});
  Walk({0, 0, 0}, 2);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(feet().y, cc->skinWidth, 0.02f);
  EXPECT_TRUE(cc->collisionFlags() & kCollidedBelow);
  // Rays from others hit the capsule.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, cc);
}

TEST_F(CharacterTest, WalksUpAGentleSlopeAndIsStoppedByAWall) {
  // A 15 degree ramp rising along +x from x = 5, then a wall at x = 20.
  float slope = std::tan(glm::radians(15.0f));
  Terrain({5, 0, -10}, 41, 21, 1, [&](float x, float) { return x * slope; });
  Box("Wall", {20.5f, 5, 0}, {1, 10, 20});
  Place({0, 0.1f, 0});
  EXPECT_GE(Walk({4, 0, 0}, 8), 95);
  Vec3 p = feet();
  // Against the wall (face at x = 20), standing on the ramp.
  EXPECT_NEAR(p.x, 20 - cc->radius - cc->skinWidth, 0.06f);
  EXPECT_NEAR(p.y, (p.x - 5) * slope, 0.25f);
  EXPECT_TRUE(cc->isGrounded());
  // Pushing on does not move it through.
  Walk({4, 0, 0}, 1);
  EXPECT_NEAR(feet().x, p.x, 0.02f);
  EXPECT_TRUE(cc->isGrounded());
  // Walking along the wall slides along it.
  Walk({4, 0, 4}, 1);
  EXPECT_GT(feet().z, 3);
  EXPECT_NEAR(feet().x, p.x, 0.05f);
}

TEST_F(CharacterTest, ASlopeSteeperThanTheLimitIsAWall) {
  // A 60 degree rock face rising from x = 5.
  float slope = std::tan(glm::radians(60.0f));
  Terrain({5, 0, -10}, 11, 21, 1, [&](float x, float) { return x * slope; });
  Place({0, 0.1f, 0});
  Walk({4, 0, 0}, 4);
  EXPECT_LT(feet().y, 0.6f);
  EXPECT_LT(feet().x, 5.2f);
}

TEST_F(CharacterTest, StepsOntoLowLedgesOnly) {
  Box("Kerb", {7, 0.1f, 0}, {6, 0.2f, 10});  // 0.2 m: under stepOffset
  Box("Crate", {5, 0.5f, 8}, {2, 1, 2});     // 1 m: a wall
  Place({0, 0.1f, 0});
  Walk({3, 0, 0}, 2);
  EXPECT_GT(feet().x, 5);
  EXPECT_NEAR(feet().y, 0.2f + cc->skinWidth, 0.05f);
  Place({0, 0.1f, 8});
  Walk({3, 0, 0}, 2);
  EXPECT_LT(feet().x, 4 - cc->radius + 0.01f);
}

TEST_F(CharacterTest, FallsOffLedgesAndLandsHard) {
  Box("Tower", {0, 4.5f, 0}, {4, 1, 4});
  Place({0, 5.1f, 0});
  EXPECT_NEAR(feet().y, 5 + cc->skinWidth, 0.02f);
  Walk({4, 0, 0}, 1);  // off the edge at x = 2
  EXPECT_FALSE(cc->isGrounded());
  Walk({0, 0, 0}, 2);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(feet().y, cc->skinWidth, 0.02f);
}

TEST_F(CharacterTest, MoveReportsCeilingsAndVelocity) {
  Box("Ceiling", {0, 3.5f, 0}, {10, 1, 10});
  Place({0, 0.1f, 0});
  Frames(1);
  int flags = cc->Move({0, 2, 0});
  EXPECT_TRUE(flags & kCollidedAbove);
  EXPECT_NEAR(feet().y + 2, 3 - cc->skinWidth, 0.03f);
  EXPECT_FALSE(cc->isGrounded());
  Place({0, 0.1f, 0});
  cc->Move({0.5f, -0.1f, 0});
  EXPECT_NEAR(cc->velocity().x, 0.5f * 60, 1);
  // A disabled controller just goes where it is told.
  cc->SetEnabled(false);
  cc->Move({0, -5, 0});
  EXPECT_LT(feet().y, -4);
}

TEST_F(CharacterTest, RunawayMotionsEndAtOnce) {
  // A motion far past float precision once swept in pieces that never added up to it.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec3 motion;
    bool landsOnGround;
  } cases[] = {{{0, -1e9f, 0}, true},
               {{0, -std::numeric_limits<float>::infinity(), 0}, false},
               {{1e9f, -0.1f, 0}, false},
               {{nan, nan, nan}, false}};
  for (const Case& c : cases) {
    Place({0, 0.1f, 0});
    cc->Move(c.motion);
    if (c.landsOnGround) {
      EXPECT_TRUE(cc->isGrounded());
      EXPECT_NEAR(feet().y, cc->skinWidth, 0.05f);
    }
  }
}

TEST_F(CharacterTest, IgnoresItsOwnChildrenAndTriggers) {
  GameObject* gun = Box("Gun", {0.3f, 1.5f, 0.6f}, {0.2f, 0.2f, 1}, 0, player);
  (void)gun;
  GameObject* zone = Box("Zone", {3, 1, 0}, {2, 2, 2});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  Place({0, 0.1f, 0});
  Walk({3, 0, 0}, 2);
  EXPECT_GT(feet().x, 5.5f);
  EXPECT_TRUE(cc->isGrounded());
}

}  // namespace
}  // namespace phys_test
