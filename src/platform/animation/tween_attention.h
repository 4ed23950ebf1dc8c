#pragma once
// Attention animations for buttons and panels. Both run on real time by default, so that a
// popup shown while the game is paused (time scale 0) still appears, and both put the object
// back to its own scale when killed or hidden.
#include "platform/animation/tween.h"
#include "platform/core/math.h"

namespace eng {

// Grows the object to `scale` times its size and back, for ever ("tap here").
class PulseTween : public Tween {
  ENG_COMPONENT(PulseTween)
 public:
  PulseTween();
  float scale = 1.15f;  // size at the top of a pulse, relative to the object's own

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Capture() override;
  void Apply(float p) override;
  void OnKilled() override;

 private:
  Vec3 base_{1};
};

// Scales the object up from `from` (0: invisible) to its own size, overshooting a little.
class PopupTween : public Tween {
  ENG_COMPONENT(PopupTween)
 public:
  PopupTween();
  float from = 0;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void Capture() override;
  void Apply(float p) override;
  void OnKilled() override;

 private:
  Vec3 target_{1};
};

}  // namespace eng
