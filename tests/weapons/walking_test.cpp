// The walking controller: walk and run speeds, the jump, the grounded fall speed, the pause
// key and the first-run tutorial's steps.
#include <gtest/gtest.h>

#include "platform/physics/character_controller.h"
#include "weapons/player_movement.h"
#include "weapons/weapons_fixture.h"

namespace {

// Drives a PlayerMovement walker over a flat floor with scripted input and checks its speed, its
// vertical velocity and the HUD state it leaves on the game manager. SetUp builds the level first,
// because gm comes from it, then the floor and the walker. Tests that touch tutorial or pause
// widgets must call Hud() before running frames.
class Walking : public WeaponsTest {
 protected:
  void SetUp() override {
    Level(Mode::Adventure, 3);
    eng::Engine::BuildScope scope(E());
    eng::GameObject* ground = E().CreateObject("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    // One unit thick and centred at y = -0.5, so the walking surface lies at y = 0.
    ground->AddComponent<eng::BoxCollider>()->size = {400, 1, 400};
    body = E().CreateObject("Walker_Controller");
    body->layer = weapons::kPlayerLayer;
    body->transform().SetPosition({0, 1.05f, 0});
    cc = body->AddComponent<eng::CharacterController>();
    eng::GameObject* feet = E().CreateObject("groundCheck", body);
    // One unit below the body's centre: 1.05 - 1 puts the probe at y = 0.05, just above the floor.
    feet->transform().localPosition = {0, -1, 0};
    move = body->AddComponent<PlayerMovement>();
    move->controller = cc;
    move->groundCheck = feet;
    // Every layer except the player's, so the walker's own collider can't count as ground.
    move->groundMask = ~(1 << weapons::kPlayerLayer);
  }
  void Hud() {
    auto canvas = [&](const char* name) {
      eng::GameObject* o = E().CreateObject(name);
      return o->AddComponent<eng::Canvas>();
    };
    gm->dragToMove = canvas("dragToMove");
    gm->tapToRun = canvas("tapToRun");
    gm->tapToRun->SetEnabled(false);
    // Pointers to the manager's fields, so the loop fills them in; all start inactive to make a
    // later activation visible.
    for (auto* slot : {&gm->btnRun, &gm->btnFire, &gm->btnpause, &gm->btnJoyStick}) {
      *slot = E().CreateObject("button");
      (*slot)->SetActive(false);
    }
  }
  eng::GameObject* body = nullptr;
  eng::CharacterController* cc = nullptr;
  PlayerMovement* move = nullptr;
};

TEST_F(Walking, RunningGoesStraightAheadAtTenEvenWithTheStickCentred) {
  Frames(30);  // settle on the ground
  float z0 = body->transform().position().z;
  In().SetKey(eng::Key::R, true);
  In().SetAxis("Horizontal", 1);  // the stick's sideways push still applies
  RunFor(1);
  EXPECT_FLOAT_EQ(move->speed, 10);
  EXPECT_NEAR(body->transform().position().z - z0, 10, 0.4);
  // Forward and sideways pushes are not normalised together: each axis covers 10 units in the
  // second, about 14.1 along the diagonal.
  EXPECT_NEAR(body->transform().position().x, 10, 0.4);
  In().SetKey(eng::Key::R, false);
  In().SetAxis("Horizontal", 0);
  In().SetAxis("Vertical", -1);
  float z1 = body->transform().position().z;
  RunFor(1);
  EXPECT_FLOAT_EQ(move->speed, 5);
  EXPECT_NEAR(body->transform().position().z - z1, -5, 0.3);
}

TEST_F(Walking, AGroundedBodyRestsAtMinusTwoAndJumpsOnlyFromTheGround) {
  Frames(30);
  ASSERT_TRUE(move->isGrounded);
  float dt = 1.0f / 60;
  // The resting value is set before the frame's gravity is added: with gravity -9.81, -2 - 0.1635
  // = -2.1635.
  EXPECT_NEAR(move->velocity.y, -2 + move->gravity * dt, 1e-4);
  In().PressButton("Jump");
  Frames(1);
  // Take-off speed is sqrt(2 * g * h) with a height of 3; one frame of gravity has already come
  // off it.
  EXPECT_NEAR(move->velocity.y, std::sqrt(3 * 2 * 9.81f) + move->gravity * dt, 1e-3);  // 7.67 take-off
  Frames(10);
  ASSERT_FALSE(move->isGrounded);
  float vy = move->velocity.y;
  In().PressButton("Jump");  // in the air: no second jump
  Frames(1);
  // Only gravity changed the speed; a second jump would have put it back near 7.5.
  EXPECT_NEAR(move->velocity.y, vy + move->gravity * dt, 1e-3);
  // The whole flight lasts about 2 * 7.67 / 9.81 = 1.56 seconds, so two more are enough to land.
  RunFor(2);
  EXPECT_TRUE(move->isGrounded);
}

TEST_F(Walking, TheTutorialAdvancesFromDragToRunToFire) {
  Hud();
  // Level() turns showTutorial off, so the first step is armed by hand.
  gm->_dragToMove = true;
  Frames(2);
  EXPECT_TRUE(gm->_dragToMove);  // no forward input yet
  In().SetAxis("Vertical", 1);
  Frames(1);
  EXPECT_FALSE(gm->_dragToMove);
  EXPECT_TRUE(gm->_tapToRun);
  EXPECT_FALSE(gm->dragToMove->enabled());
  EXPECT_TRUE(gm->tapToRun->enabled());
  EXPECT_TRUE(gm->btnRun->activeSelf());
  EXPECT_FALSE(gm->btnFire->activeSelf());
  In().SetKey(eng::Key::R, true);
  Frames(1);
  EXPECT_FALSE(gm->_tapToRun);
  EXPECT_FALSE(gm->tapToRun->enabled());
  EXPECT_TRUE(gm->btnFire->activeSelf());
  EXPECT_TRUE(gm->btnpause->activeSelf());
}

TEST_F(Walking, ThePauseKeyPausesTheGame) {
  Hud();
  gm->PausePanel = E().CreateObject("PausePanel");
  gm->PausePanel->SetActive(false);
  SetOnline(false);
  Frames(2);
  In().PressKey(eng::Key::P);
  Frames(1);
  EXPECT_EQ(E().time().timeScale, 0);
  EXPECT_TRUE(gm->PausePanel->activeSelf());
}

}  // namespace
