/*
 * Puts a bullet-time cart at the start of a given rail and, if asked, aims its camera at a target,
 * using the cart and camera found at creation.
 */
#include "weapons/camera_cart_controller.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"

void CameraCartController::OnCreate() {
  eng::CatchAll([&] {
    cart = gameObject()->GetComponent<eng::DollyCart>();
    virtualCamera = gameObject()->GetComponentInChildren<eng::VirtualCamera>(true);
  });
}

void CameraCartController::VisitFields(eng::FieldVisitor& v) {
  v.Visit("followTarget", followTarget);
  v.Visit("cart", cart);
  v.Visit("virtualCamera", virtualCamera);
}

void CameraCartController::InitDolly(eng::SmoothPath* dollyTrack, eng::Transform* target, float speed) {
  eng::CatchAll([&] {
    if (speed != 0) cart->speed = speed;
    cart->path = dollyTrack;
    cart->position = 0;
    // Placing comes last, once the path and position 0 are set.
    cart->Place();
    if (followTarget) virtualCamera->LookAt(target);
  });
}
