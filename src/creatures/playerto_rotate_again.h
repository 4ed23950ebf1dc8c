#pragma once
// Passes the objective's "first wave done" signal of a Safari Escape level to the seat, which
// then turns back.
#include "gameplay/jeep_control.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class JeepGunRotationSetting;

class playertoRotateAgain : public eng::Component, public JeepSeatTurn {
  ENG_COMPONENT(playertoRotateAgain)
 public:
  bool Now = false;  // request
  eng::Ref<JeepGunRotationSetting> gunRotationRef;

  void Set_Now(bool on) override { Now = on; }

  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
