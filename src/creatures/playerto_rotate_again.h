#pragma once
// Passes the objective's "first wave done" signal of a Safari Escape level to the seat, which
// then turns back.
#include "platform/core/component.h"
#include "platform/core/object.h"

class JeepGunRotationSetting;

class playertoRotateAgain : public eng::Component {
  ENG_COMPONENT(playertoRotateAgain)
 public:
  bool Now = false;  // request
  eng::Ref<JeepGunRotationSetting> gunRotationRef;

  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
