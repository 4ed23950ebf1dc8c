#pragma once
// Slow motion for the bullet-time camera.
#include "platform/core/component.h"

class TimeScaleController : public eng::Component {
  ENG_COMPONENT(TimeScaleController)
 public:
  TimeScaleController();

  float slowTimeScale = 0.1f;

  void VisitFields(eng::FieldVisitor& v) override;

  void SlowDownTime();  // engine time scale = slowTimeScale
  void SpeedUpTime();   // back to 1
};
