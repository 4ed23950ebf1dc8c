/*
 * Moves the character controller once per frame: ground check, horizontal move from the input,
 * then vertical motion from jumping and gravity. The vertical speed carries over between frames in
 * velocity.y, while the horizontal step is computed afresh. The same update advances the tutorial
 * through flags on GameManagerScript: moving forward ends the drag step and starts the run step,
 * and running ends that one.
 */
#include "weapons/player_movement.h"

#include <cmath>

#include "gameplay/game_manager_script.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "weapons/attention.h"

void PlayerMovement::VisitFields(eng::FieldVisitor& v) {
  v.Visit("controller", controller);
  v.Visit("speed", speed);
  v.Visit("gravity", gravity);
  v.Visit("jumpHeight", jumpHeight);
  v.Visit("groundCheck", groundCheck);
  v.Visit("groundDistance", groundDistance);
  v.Visit("groundMask", groundMask);
  v.Visit("velocity", velocity);
  v.Visit("isGrounded", isGrounded);
}

void PlayerMovement::OnUpdate() {
  eng::CatchAll([&] {
    using eng::Input;
    float dt = float(engine().time().deltaTime);
    GameManagerScript* gm = GameManagerScript::Instance.get();

    // Comes first because both the reset of the fall speed and the jump test below rely on this
    // frame's result.
    isGrounded = eng::Physics::CheckSphere(groundCheck->transform().position(), groundDistance, groundMask);
    // Keeps the body pressed to the ground instead of resting at 0.
    if (isGrounded && velocity.y < 0) velocity.y = -2;

    float x = Input::GetAxis(eng::input_names::kHorizontal);
    float z = Input::GetAxis(eng::input_names::kVertical);
    if (Input::GetKey(eng::Key::R)) {
      speed = kRunSpeed;
      z = 1;  // running always goes straight ahead
      // Clearing the flag inside makes this switch happen once per run step, not on each frame the
      // key is held.
      if (gm && gm->_tapToRun) {
        if (gm->tapToRun) gm->tapToRun->SetEnabled(false);
        weapons::Enable_Disable_Animation(gm->btnRun.get(), false);
        gm->_tapToRun = false;
        if (gm->btnpause) gm->btnpause->SetActive(true);
        if (gm->btnFire) gm->btnFire->SetActive(true);
      }
    } else {
      speed = kWalkSpeed;
    }

    eng::Transform& t = transform();
    controller->Move((t.right() * x + t.forward() * z) * speed * dt);
    // The launch speed follows from v * v = 2 * g * h: a height of 3 with gravity -9.81 gives
    // sqrt(58.86), about 7.67. Gravity has to be negative, or the root has no real value.
    if (Input::GetButtonDown(eng::input_names::kJump) && isGrounded)
      velocity.y = std::sqrt(jumpHeight * -2 * gravity);
    // The frame time is applied twice, here to turn acceleration into speed and below to turn
    // speed into distance.
    velocity.y += gravity * dt;
    controller->Move(velocity * dt);

    if (Input::GetKeyDown(eng::Key::P) && gm) gm->Pause();

    // Running sets z to 1, so it completes the drag step too. As this follows the run block, a run
    // step started here can end in the next frame at the earliest.
    if (z > 0 && gm && gm->_dragToMove) {
      if (gm->dragToMove) gm->dragToMove->SetEnabled(false);
      weapons::Enable_Disable_Animation(gm->btnJoyStick.get(), false);
      if (gm->tapToRun) gm->tapToRun->SetEnabled(true);
      if (gm->btnRun) gm->btnRun->SetActive(true);
      weapons::Enable_Disable_Animation(gm->btnRun.get(), true);
      gm->_dragToMove = false;
      gm->_tapToRun = true;
    }
  });
}
