#pragma once
// Turns the view with the touch look axes: pitch on this object, yaw on the player's body (or
// on this object too, within limits, with limitYRotation).
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class MouseLook1 : public eng::Component {
  ENG_COMPONENT(MouseLook1)
 public:
  MouseLook1();

  float mouseSensitivity = 100;
  eng::Ref<eng::GameObject> playerBody;  // turned about the vertical axis
  bool lockRotation = false;
  float xRotation = 0;  // degrees
  float yRotation = 0;
  bool limitYRotation = false;

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Sets the angles so that the view looks at a world point (the automation driver's aim).
  void AimAt(const eng::Vec3& point);
};
