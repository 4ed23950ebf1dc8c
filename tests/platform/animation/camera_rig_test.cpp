/*
 * Checks rails, the carts that ride them, and the camera that follows, in world coordinates that
 * can be worked out by hand. A rail turns a distance into a position and direction, a cart moves
 * its distance on by speed times game time, and a virtual camera parented to the cart inherits its
 * place. The brain then copies the live virtual camera's pose and field of view to the output
 * camera, or blends towards it. That chain has to finish within one frame, so the tests compare
 * cart and output camera right after the same Frame call.
 */
#include "platform/animation/camera_rig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/smooth_path.h"
#include "platform/core/engine.h"

namespace {

constexpr double kDt = 1.0 / 60;

// The tolerance applies to each axis separately, not to the distance between the points.
void ExpectNear(const eng::Vec3& a, const eng::Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct RigFixture : ::testing::Test {
  eng::Engine engine;
  void Run(double seconds) {
    long n = std::lround(seconds / kDt);
    for (long i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // The engine owns the new object, so the returned pointer is valid only until the rail is
  // destroyed. Points and shape are set after the component is added, which relies on the path
  // noticing later changes to them.
  eng::SmoothPath* Rail(std::vector<eng::Vec3> pts, eng::PathShape shape, bool looped = false) {
    auto* p = engine.CreateObject("Rail")->AddComponent<eng::SmoothPath>();
    p->waypoints = std::move(pts);
    p->shape = shape;
    p->looped = looped;
    return p;
  }
};

TEST_F(RigFixture, PathIsEvaluatedInWorldSpaceWithItsScale) {
  eng::SmoothPath* rail = Rail({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, eng::PathShape::CatmullRom);
  auto& t = rail->transform();
  t.SetPosition({3, 1, 0});
  t.SetRotation(eng::Euler(0, 90, 0));  // local forward becomes world +X
  EXPECT_NEAR(rail->PathLength(), 10, 1e-3);
  // 4 m along the rail is (0, 0, 4) locally; the turn makes it (4, 0, 0) and the offset (3, 1, 0)
  // gives (7, 1, 0).
  ExpectNear(rail->EvaluatePosition(4), {7, 1, 0}, 1e-2f);
  ExpectNear(rail->EvaluateTangent(4), {1, 0, 0});
  ExpectNear(rail->EvaluateOrientation(4) * eng::kForward, {1, 0, 0});
  // The cache notices a change of scale and of waypoints.
  t.localScale = {2, 2, 2};
  // Lengths are in world units, so doubling the scale turns 10 into 20. The waypoint added next
  // makes 15 local units, which is 30.
  EXPECT_NEAR(rail->PathLength(), 20, 1e-3);
  rail->waypoints.push_back({0, 0, 15});
  EXPECT_NEAR(rail->PathLength(), 30, 1e-2);
}

// The bullet camera's cart is given speed = rail length / flight time, so it must reach the
// end of the rail exactly when the flight ends, whatever the rail's shape.
TEST_F(RigFixture, CartCoversARailOfKnownLengthInTheExpectedTime) {
  // The linear rail has a corner and is 6 + 8 = 14 m long, so its cart runs at 7 m/s and after 1 s
  // is 1 m past the corner. The curved rail has no such simple length, so the test takes what
  // PathLength reports and checks that the cart's travel agrees with it.
  struct Case {
    eng::PathShape shape;
    std::vector<eng::Vec3> pts;
  } cases[] = {
      {eng::PathShape::Linear, {{0, 0, 0}, {0, 0, 6}, {8, 0, 6}}},
      {eng::PathShape::CatmullRom, {{0, 2, 0}, {4, 3, 4}, {0, 4, 8}, {-4, 2, 12}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(int(c.shape));
    eng::SmoothPath* rail = Rail(c.pts, c.shape);
    float length = rail->PathLength();
    auto* cart = engine.CreateObject("Cart")->AddComponent<eng::DollyCart>();
    cart->path = rail;
    cart->speed = length / 2;  // the whole rail in 2 s
    Run(1);
    EXPECT_NEAR(cart->position, length / 2, 1e-3);
    ExpectNear(cart->transform().position(), rail->EvaluatePosition(length / 2));
    Run(1);
    EXPECT_NEAR(cart->position, length, 1e-3);
    ExpectNear(cart->transform().position(), c.pts.back(), 1e-3f);
    Run(1);  // it stays at the end of an open rail
    EXPECT_NEAR(cart->position, length, 1e-3);
    // The cart goes first because it holds a pointer to the rail. Destruction takes effect at the
    // end of a frame, so one more frame is run before the next case builds its own pair.
    engine.Destroy(cart->gameObject());
    engine.Destroy(rail->gameObject());
    engine.Frame(kDt);
  }
}

TEST_F(RigFixture, CartRidesGameTimeAndWrapsOnALoopedRail) {
  // Four sides of 4 m, the last one closing the loop back to the first point, make 16 m.
  eng::SmoothPath* rail = Rail({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, eng::PathShape::Linear, true);
  auto* cart = engine.CreateObject("Cart")->AddComponent<eng::DollyCart>();
  cart->path = rail;
  cart->speed = 4;
  engine.time().timeScale = 0.5;  // slow motion: half the distance
  // 2.5 s at half speed is 1.25 s of game time, or 5 m at 4 m/s: 4 m along the first side and 1 m
  // up the second, facing +Z.
  Run(2.5);
  EXPECT_NEAR(cart->position, 5, 1e-3);
  ExpectNear(cart->transform().position(), {4, 0, 1});
  ExpectNear(cart->transform().forward(), {0, 0, 1});
  engine.time().timeScale = 1;
  // 3.25 s at full speed adds 13 m. The stored position itself wraps, so it reads 18 - 16 = 2 and
  // not 18.
  Run(3.25);  // 5 + 13 = 18 m on a 16 m loop
  EXPECT_NEAR(cart->position, 2, 1e-3);
  ExpectNear(cart->transform().position(), {2, 0, 0});
}

// The rail runs level along Z at x = 10 and the cart covers it at 10 m/s, so after t seconds the
// camera should be at (10, 5, 10t) until the rail ends at t = 2.
struct BrainFixture : RigFixture {
  eng::GameObject* brainObj = nullptr;
  eng::Camera* output = nullptr;
  eng::CameraBrain* brain = nullptr;
  eng::GameObject* target = nullptr;
  eng::DollyCart* cart = nullptr;
  eng::VirtualCamera* vcam = nullptr;

  void SetUp() override {
    brainObj = engine.CreateObject("CameraBrain");
    output = brainObj->AddComponent<eng::Camera>();
    brain = brainObj->AddComponent<eng::CameraBrain>();
    target = engine.CreateObject("Target");
    target->transform().SetPosition({0, 0, 20});
    eng::SmoothPath* rail = Rail({{10, 5, 0}, {10, 5, 20}}, eng::PathShape::Linear);
    cart = engine.CreateObject("Dolly")->AddComponent<eng::DollyCart>();
    cart->path = rail;
    cart->speed = 10;
    // Parented to the cart with no offset of its own, so the virtual camera's position equals the
    // cart's. The tests use the cart's position as the expected value for that reason.
    auto* camObj = engine.CreateObject("VirtualCam", cart->gameObject());
    vcam = camObj->AddComponent<eng::VirtualCamera>();
    vcam->fieldOfView = 35;
    vcam->LookAt(&target->transform());
  }
};

TEST_F(BrainFixture, OutputCameraTakesTheLiveVirtualCamerasPoseEveryFrame) {
  for (int i = 0; i < 30; ++i) {
    engine.Frame(kDt);
    // Same frame: the camera is where the cart is now, not where it was.
    ExpectNear(output->transform().position(), cart->transform().position());
  }
  eng::Vec3 pos = output->transform().position();
  // 30 frames are 0.5 s, and at 10 m/s the cart has gone 5 m.
  ExpectNear(pos, {10, 5, 5}, 1e-2f);
  eng::Vec3 toTarget = glm::normalize(target->transform().position() - pos);
  ExpectNear(output->transform().forward(), toTarget);
  EXPECT_FLOAT_EQ(output->fieldOfView, 35);
  EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);
}

TEST_F(BrainFixture, HighestPriorityWinsAndADestroyedCameraHandsBack) {
  // Stands apart from the dolly with its own position and field of view, so either value tells
  // which camera is live.
  auto* close = engine.CreateObject("TargetCam")->AddComponent<eng::VirtualCamera>();
  close->transform().SetPosition({0, 2, 15});
  close->priority = 20;
  close->fieldOfView = 25;
  engine.Frame(kDt);
  ExpectNear(output->transform().position(), {0, 2, 15});
  EXPECT_FLOAT_EQ(output->fieldOfView, 25);

  // Same priority: the one enabled last is live.
  vcam->priority = 20;
  // Changing the priority alone does not count as enabling. The off and on switch makes this
  // camera the most recent one, which breaks the tie at 20.
  vcam->SetEnabled(false);
  vcam->SetEnabled(true);
  engine.Frame(kDt);
  EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);

  // With 10 against 20 the order of enabling no longer matters and the other camera takes over
  // again.
  vcam->priority = 10;
  engine.Frame(kDt);
  EXPECT_EQ(brain->ActiveVirtualCamera(), close);
  // Destroyed this frame (it goes at the end of it): the brain already looks elsewhere.
  engine.Destroy(close->gameObject());
  engine.Frame(kDt);
  EXPECT_EQ(brain->ActiveVirtualCamera(), vcam);
  ExpectNear(output->transform().position(), cart->transform().position());
}

TEST_F(BrainFixture, InactiveBrainLeavesTheCameraAlone) {
  brainObj->SetActive(false);
  output->transform().SetPosition({1, 2, 3});
  // The cart keeps rolling for these 0.5 s, so a brain that still ran would have pulled the camera
  // away from the place set by hand.
  Run(0.5);
  ExpectNear(output->transform().position(), {1, 2, 3});
  brainObj->SetActive(true);
  engine.Frame(kDt);
  ExpectNear(output->transform().position(), cart->transform().position());
}

TEST_F(BrainFixture, BlendEasesFromOneCameraToTheNext) {
  // One frame with no blend set gives the output camera a live source, so that the switch below
  // has a pose to blend from.
  engine.Frame(kDt);
  brain->defaultBlend = 1;
  eng::Vec3 from = output->transform().position();
  auto* close = engine.CreateObject("TargetCam")->AddComponent<eng::VirtualCamera>();
  close->transform().SetPosition({0, 2, 15});
  close->priority = 20;
  // At this scale, 0.5 s of frames is only 0.05 s of game time. A blend running on game time would
  // still be near its start when the checks below are made.
  engine.time().timeScale = 0.1f;  // blends run on real time
  Run(0.5);
  eng::Vec3 mid = output->transform().position();
  // Halfway through the 1 s blend the camera must have clearly left the old place without having
  // reached the new one. Only a distance of 1 m from each end is required, so the exact easing
  // curve is left open.
  EXPECT_GT(glm::length(mid - from), 1.0f);
  EXPECT_GT(glm::length(mid - eng::Vec3(0, 2, 15)), 1.0f);
  // 1.1 s in total, so the 1 s blend is over and the pose is exactly the new camera's.
  Run(0.6);
  ExpectNear(output->transform().position(), {0, 2, 15});
}

}  // namespace
