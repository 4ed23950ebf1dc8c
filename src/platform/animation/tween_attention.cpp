/*
 * Both tweens scale relative to a size remembered in Capture, so repeated steps do not compound,
 * and OnKilled writes that size back.
 */
#include "platform/animation/tween_attention.h"

#include "platform/core/transform.h"

namespace eng {

PulseTween::PulseTween() {
  duration = 0.5f;  // half a pulse: up, then (yoyo) down
  loops = -1;
  loopType = LoopType::Yoyo;
  // This ease is flat at both ends, so growing turns into shrinking without a jerk.
  ease = Ease::InOutSine;
  restartOnEnable = true;
  ignoreTimeScale = true;
}

void PulseTween::Capture() { base_ = transform().localScale; }

void PulseTween::Apply(float p) { transform().localScale = base_ * (1 + (scale - 1) * p); }

void PulseTween::OnKilled() { transform().localScale = base_; }

void PulseTween::VisitFields(FieldVisitor& v) {
  Tween::VisitFields(v);
  v.Visit("scale", scale);
}

PopupTween::PopupTween() {
  duration = 0.35f;
  ease = Ease::OutBack;
  restartOnEnable = true;
  ignoreTimeScale = true;
}

void PopupTween::Capture() {
  target_ = transform().localScale;
  // An object already shrunk to nothing pops up to its natural size.
  if (glm::length(target_) < 1e-6f) target_ = Vec3(1);
}

// OutBack takes p past 1, so the object outgrows its target before settling: from = 0 and p =
// 1.088 give 1.088 times target_.
void PopupTween::Apply(float p) { transform().localScale = target_ * (from + (1 - from) * p); }

void PopupTween::OnKilled() { transform().localScale = target_; }

void PopupTween::VisitFields(FieldVisitor& v) {
  Tween::VisitFields(v);
  v.Visit("from", from);
}

}  // namespace eng
