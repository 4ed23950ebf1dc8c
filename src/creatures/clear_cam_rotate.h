#pragma once
// The orbit of CameraRotate on real time, so it keeps turning while the game is paused; it
// runs on every device.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class ClearCamRotate : public eng::Component {
  ENG_COMPONENT(ClearCamRotate)
 public:
  eng::Ref<eng::GameObject> target;
  float speed = 20;  // degrees per second

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
