/*
 * Shapes linear progress with closed formulas, each of which starts at 0 and ends at 1, up to
 * rounding.
 */
#include "platform/animation/ease.h"

#include <cmath>

namespace eng {

float ApplyEase(Ease ease, float t, float overshoot) {
  constexpr float kPi = 3.14159265358979f;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return 0.5f * (1 - std::cos(t * kPi));
    case Ease::InBack:
      return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: {
      float u = t - 1;
      // InBack turned end for end: at overshoot 1.70158, t = 0.5 gives u = -0.5 and about 1.088,
      // already past the end.
      return 1 + u * u * ((overshoot + 1) * u + overshoot);
    }
  }
  return t;
}

}  // namespace eng
