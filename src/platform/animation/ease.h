#pragma once
// Easing curves for tweens: map linear progress 0..1 to eased progress.
namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InSine,
  OutSine,
  InOutSine,
  InBack,   // pulls back before starting
  OutBack,  // overshoots the end, then settles (popups)
};

// Eased progress for t in [0, 1] (t is clamped). `overshoot` shapes the Back curves.
float ApplyEase(Ease ease, float t, float overshoot = 1.70158f);

}  // namespace eng
