#pragma once
// A directional light (the sun or the moon): it shines along its object's forward axis.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/visual/fields_util.h"

namespace eng {

class Light : public Component {
  ENG_COMPONENT(Light)
 public:
  Vec4 color{1, 0.96f, 0.88f, 1};
  float intensity = 1;

  void VisitFields(FieldVisitor& v) override {
    VisitRgba(v, "color", color);
    v.Visit("intensity", intensity);
  }
};

}  // namespace eng
