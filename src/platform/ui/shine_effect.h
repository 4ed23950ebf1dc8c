#pragma once
// A band of light that sweeps across a UI element (the highlight of a chosen tile). The band is
// a child image clipped to the element; it runs on real time, so a paused game still shines.
#include "platform/core/component.h"
#include "platform/ui/graphic.h"

namespace eng {

class ShineEffect : public Component {
  ENG_COMPONENT(ShineEffect)
 public:
  float duration = 1.0f;  // seconds per pass
  float interval = 0.5f;  // seconds between passes
  float width = 0.5f;     // band width as a fraction of the element's width
  Color color{1, 1, 1, 0.45f};
  bool loop = false;
  bool playing() const { return playing_; }

  // Starts a pass (and keeps passing when `loops`).
  void Play(bool loops);
  void Stop();
  // Where the band's centre is, 0 at the element's left edge and 1 at its right; below 0 or
  // past 1 while between passes.
  float position() const { return position_; }

  void OnUpdate() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Place();
  bool playing_ = false;
  float clock_ = 0;
  float position_ = -1;
  GameObject* band_ = nullptr;
};

}  // namespace eng
