/*
 * Turns look input into a pitch on this object and a yaw on either the player's body or this
 * object. OnUpdate adds each frame's axis movement to the stored angles and rebuilds the local
 * rotation from them. AimAt writes the same angles from a world point, so the next OnUpdate
 * carries on from that aim.
 */
#include "weapons/mouse_look1.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"
#include "platform/visual/camera.h"

MouseLook1::MouseLook1() {
  Expose("AimAt", [this](eng::Vec3 a) { AimAt(a); });
}

void MouseLook1::VisitFields(eng::FieldVisitor& v) {
  v.Visit("mouseSensitivity", mouseSensitivity);
  v.Visit("playerBody", playerBody);
  v.Visit("lockRotation", lockRotation);
  v.Visit("xRotation", xRotation);
  v.Visit("yRotation", yRotation);
  v.Visit("limitYRotation", limitYRotation);
}

void MouseLook1::OnUpdate() {
  eng::CatchAll([&] {
    // The touch axes are per-frame deltas scaled by the fixed step, as the controls were tuned.
    float dt = float(engine().time().fixedDeltaTime);
    float mx = eng::Input::GetAxis(eng::input_names::kMouseX) * mouseSensitivity * dt;
    float my = eng::Input::GetAxis(eng::input_names::kMouseY) * mouseSensitivity * dt;
    // Subtracted because positive pitch looks down. The clamp stops the view at straight up and
    // straight down, so it can't tip over backwards.
    xRotation = std::clamp(xRotation - my, -90.0f, 90.0f);
    if (limitYRotation) yRotation = std::clamp(yRotation + mx, 0.0f, 270.0f);
    // The lock clears the stored angles rather than freezing them, so the view is level while
    // locked and starts from zero when released.
    if (lockRotation) xRotation = yRotation = 0;
    transform().localRotation = eng::Euler(xRotation, limitYRotation ? yRotation : 0.0f, 0);
    if (!lockRotation) playerBody->transform().Rotate(eng::kUp, limitYRotation ? my : mx, eng::Space::World);
  });
}

namespace {

// Heading (about +Y, towards +X) and pitch (positive looks down) of a direction, in degrees.
float HeadingOf(const eng::Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }
// Rounding can push the ratio just past 1, where asin gives NaN, hence the clamp. A zero vector
// reads as level.
float PitchOf(const eng::Vec3& d) {
  float len = glm::length(d);
  return len > 0 ? glm::degrees(std::asin(std::clamp(-d.y / len, -1.0f, 1.0f))) : 0;
}

}  // namespace

void MouseLook1::AimAt(const eng::Vec3& point) {
  eng::CatchAll([&] {
    if (lockRotation) return;
    eng::Vec3 eye = transform().position();
    // Aim from the child camera when there is one, since its position may differ from this
    // object's.
    if (auto* cam = gameObject()->GetComponentInChildren<eng::Camera>()) eye = cam->transform().position();
    eng::Vec3 dir = point - eye;
    if (glm::length(dir) <= 0) return;
    xRotation = std::clamp(PitchOf(dir), -90.0f, 90.0f);
    eng::Transform* parent = transform().parent();
    float parentHeading = parent ? HeadingOf(parent->forward()) : 0;
    float turn = eng::DeltaAngle(parentHeading, HeadingOf(dir));
    if (limitYRotation) {
      // Wraps a left turn into the positive range before the clamp: -100 becomes 260.
      yRotation = std::clamp(std::fmod(turn + 360.0f, 360.0f), 0.0f, 270.0f);
    } else if (playerBody) {
      playerBody->transform().Rotate(eng::kUp, turn, eng::Space::World);
    }
    transform().localRotation = eng::Euler(xRotation, limitYRotation ? yRotation : 0.0f, 0);
  });
}
