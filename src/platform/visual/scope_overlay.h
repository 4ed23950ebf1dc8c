#pragma once
// The sniper scope's view: a black mask with a round window and a crosshair. It shows while
// its object is active (the gun turns the scope object on and off), over the 3D view and
// under the screen-space UI.
#include "platform/core/component.h"
#include "platform/visual/fields_util.h"

namespace eng {

class ScopeOverlay : public Component {
  ENG_COMPONENT(ScopeOverlay)
 public:
  float radius = 0.47f;  // of the screen height
  Vec4 maskColor{0, 0, 0, 1};
  Vec4 reticleColor{0.02f, 0.02f, 0.02f, 1};
  float lineWidth = 3;  // pixels on the 1080-line reference
  bool rangeMarks = true;

  void VisitFields(FieldVisitor& v) override {
    v.Visit("radius", radius);
    VisitRgba(v, "maskColor", maskColor);
    VisitRgba(v, "reticleColor", reticleColor);
    v.Visit("lineWidth", lineWidth);
    v.Visit("rangeMarks", rangeMarks);
  }
};

}  // namespace eng
