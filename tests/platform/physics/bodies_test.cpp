#include <gtest/gtest.h>

#include "physics_test_util.h"

namespace phys_test {
namespace {

using BodyTest = PhysicsFixture;

// A flying creature: a root with two hit-zone boxes below it, hanging 20 m up.
GameObject* Flyer(PhysicsFixture& f, const Vec3& at) {
  GameObject* root = f.engine.CreateObject("Pteranodon");
  root->transform().SetPosition(at);
  root->tag = "Pteranodon";
  GameObject* body = f.Box("Body", at + Vec3(0, 0.5f, 0), {1, 1, 2}, 9, root);
  body->tag = "Flesh";
  GameObject* head = f.Box("Head", at + Vec3(0, 1.25f, 1.25f), {0.5f, 0.5f, 0.5f}, 9, root);
  head->tag = "Flesh";
  return root;
}

TEST_F(BodyTest, ARigidBodyOfMass500AddedAtRunTimeFallsOntoTheTerrainAndRests) {
  // Gently rolling ground around y = 2.
  TerrainCollider* ground = Terrain({-50, 2, -50}, 51, 51, 2, [](float x, float z) {
    return 0.3f * std::sin(x * 0.05f) + 0.2f * std::cos(z * 0.07f);
  });
  GameObject* flyer = Flyer(*this, {3, 20, -4});
  Seconds(1);
  EXPECT_NEAR(flyer->transform().position().y, 20, 1e-6) << "hangs until it has a body";

  auto* rb = flyer->AddComponent<Rigidbody>();
  rb->mass = 500;
  Seconds(1);
  // Free fall: about g t^2 / 2 after one second (fixed steps of 0.02 s).
  EXPECT_NEAR(flyer->transform().position().y, 20 - 4.9f, 0.35f);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.4f);
  EXPECT_EQ(world().bodyCount(), 1u);

  Seconds(4);
  Vec3 p = flyer->transform().position();
  float groundY = ground->SampleHeight(p);
  // The body box's bottom is the root's origin: it rests on the ground.
  EXPECT_NEAR(p.y, groundY, 0.12f);
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  Seconds(1);
  EXPECT_NEAR(flyer->transform().position().y, p.y, 0.01f) << "stays put";

  // Its hit zones went with it: a shot from above finds the body where it lies.
  RaycastHit hit;
  Vec3 body = flyer->transform().Find("Body")->position();
  ASSERT_TRUE(Physics::Raycast(body + Vec3(0, 10, 0), {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Body");
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, &flyer->transform());
}

TEST_F(BodyTest, ForcesVelocitiesAndGravitySwitch) {
  GameObject* o = Box("Crate", {0, 10, 0}, {1, 1, 1});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->mass = 2;
  rb->useGravity = false;
  rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
  Frames(2);  // the first frame (1/60 s) has no fixed step yet
  EXPECT_NEAR(rb->velocity().x, 3, 1e-4);
  rb->AddForce({4, 0, 0}, ForceMode::Impulse);  // 4 N s on 2 kg: +2 m/s
  Frames(2);
  EXPECT_NEAR(rb->velocity().x, 5, 1e-3);
  EXPECT_NEAR(o->transform().position().y, 10, 1e-5);
  rb->SetVelocity({0, 0, 0});
  rb->AddForce({0, 0, 20});  // 20 N for one step of 0.02 s on 2 kg
  Frames(2);
  EXPECT_NEAR(rb->velocity().z, 0.2f, 1e-3);
  rb->SetVelocity({0, 0, 0});
  rb->useGravity = true;
  Seconds(0.5);
  EXPECT_LT(rb->velocity().y, -4);

  // Frozen on every axis of position: gravity moves nothing.
  rb->SetVelocity({0, 0, 0});
  rb->constraints = kFreezePosition;
  float y = o->transform().position().y;
  Seconds(0.5);
  EXPECT_NEAR(o->transform().position().y, y, 1e-4);
}

TEST_F(BodyTest, MovingTheTransformMovesTheBodyAndKinematicFollows) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* o = Box("Crate", {0, 5, 0}, {1, 1, 1});
  auto* rb = o->AddComponent<Rigidbody>();
  Seconds(2);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f);
  // Game code puts it elsewhere: it falls from there.
  o->transform().SetPosition({10, 3, 0});
  Frames(1);
  EXPECT_NEAR(o->transform().position().x, 10, 1e-3);
  Seconds(2);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f);

  // Kinematic: it stays where the transform says, and rays find it there.
  rb->isKinematic = true;
  o->transform().SetPosition({10, 6, 0});
  Seconds(1);
  EXPECT_NEAR(o->transform().position().y, 6, 1e-5);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({10, 20, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 6.5f, 1e-3);
  EXPECT_EQ(world().bodyCount(), 0u);
  // Dynamic again: it falls.
  rb->isKinematic = false;
  Seconds(2);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f);

  // Without its body it is a plain collider again and stays where it is.
  engine.Destroy(rb);
  Frames(1);
  o->transform().SetPosition({10, 4, 0});
  Seconds(1);
  EXPECT_NEAR(o->transform().position().y, 4, 1e-5);
  EXPECT_EQ(world().bodyCount(), 0u);
  ASSERT_TRUE(Physics::Raycast({10, 20, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 4.5f, 1e-3);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(BodyTest, StacksAndDragsLikeBodiesShould) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* a = Box("A", {0, 0.5f, 0}, {1, 1, 1});
  GameObject* b = Box("B", {0.1f, 2, 0}, {1, 1, 1});
  a->AddComponent<Rigidbody>();
  b->AddComponent<Rigidbody>();
  Seconds(3);
  EXPECT_NEAR(a->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(b->transform().position().y, 1.5f, 0.08f);

  // Drag slows a body in flight: speed *= 1 - drag * dt per step.
  GameObject* c = Box("C", {0, 30, 20}, {1, 1, 1});
  auto* rc = c->AddComponent<Rigidbody>();
  rc->useGravity = false;
  rc->drag = 1;
  rc->SetVelocity({10, 0, 0});
  Seconds(1);
  EXPECT_NEAR(rc->velocity().x, 10 * std::pow(1 - 0.02f, 50), 0.3f);
}

TEST_F(BodyTest, IgnoredLayersFallThroughEachOther) {
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  GameObject* ghost = Box("Ghost", {0, 3, 0}, {1, 1, 1}, 9);
  GameObject* crate = Box("Crate", {5, 3, 0}, {1, 1, 1}, 0);
  ghost->AddComponent<Rigidbody>();
  crate->AddComponent<Rigidbody>();
  world().IgnoreLayerCollision(9, 0);
  EXPECT_TRUE(world().GetIgnoreLayerCollision(0, 9));
  Seconds(1.5);
  EXPECT_LT(ghost->transform().position().y, -2);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, ABodyWithoutCollidersStillFalls) {
  GameObject* o = engine.CreateObject("Empty");
  o->transform().SetPosition({0, 10, 0});
  Box("Floor", {0, 0, 0}, {10, 1, 10});
  auto* rb = o->AddComponent<Rigidbody>();
  Seconds(1);
  EXPECT_LT(o->transform().position().y, 6);
  EXPECT_LT(rb->velocity().y, -9);
}

}  // namespace
}  // namespace phys_test
