#pragma once
// A panel that eases in each time it is shown: it fades up from clear and glides the last few
// units into place. Drawing only: hit tests see the panel in place from its first frame, so a
// click never waits for the motion.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Appear : public Component {
  ENG_COMPONENT(Appear)
 public:
  float duration = 0.15f;  // real seconds, so a paused game's popups ease in too
  bool fade = true;        // starts clear
  Vec2 from{0, 0};         // canvas units from its place where it starts

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;

  // 0 when just shown, 1 once settled; eased so the motion slows into place.
  float Progress(double now) const;
  // The draw offset (canvas units) and alpha factor at `now`.
  Vec2 Offset(double now) const { return from * (1 - Progress(now)); }
  float Alpha(double now) const { return fade ? Progress(now) : 1.f; }

 private:
  double shownAt_ = -1e9;
};

}  // namespace eng
