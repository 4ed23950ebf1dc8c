#pragma once
// A point light with a short life: the muzzle flash lights the ground and the creatures near
// the gun for a few hundredths of a second. Flash() restarts it; its brightness falls to 0
// over `duration` (game time, so slow motion slows it too). A duration of 0 keeps it steady.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/visual/fields_util.h"

namespace eng {

class PointLight : public Component {
  ENG_COMPONENT(PointLight)
 public:
  Vec4 color{1, 0.78f, 0.45f, 1};
  float intensity = 3;
  float range = 8;         // world units; nothing past it is lit
  float duration = 0.06f;  // seconds from a flash to dark; 0 = always on

  void Flash();
  // Brightness now: intensity x the remaining part of the flash.
  float CurrentIntensity() const;

  void VisitFields(FieldVisitor& v) override {
    VisitRgba(v, "color", color);
    v.Visit("intensity", intensity);
    v.Visit("range", range);
    v.Visit("duration", duration);
  }

 private:
  double start_ = -1;
};

}  // namespace eng
