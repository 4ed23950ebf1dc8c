#include "autoplay/human_aim.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

void HumanAim::NewTarget(float errH, float errE) {
  reactLeft_ = Uniform(l_.reactionMin, l_.reactionMax);
  // A long turn is thrown past the target and brought back; a short one is not.
  const float far = std::hypot(errH, errE);
  const float share = far > 8 ? Uniform(l_.overshootMin, l_.overshootMax) : 0;
  overH_ = errH * share;
  overE_ = errE * share;
  restFor_ = 0;
  steady_ = Uniform(l_.steadyMin, l_.steadyMax);
}

HumanAim::Turn HumanAim::Follow(float errH, float errE, float driftH, float driftE, float distance,
                                bool scopedStill, float dt) {
  // The aim wanders about the target, more for a far or quick one, less through a steady scope.
  float sigma =
      l_.errorBase + l_.errorPerMetre * distance + l_.errorPerTurnSpeed * std::hypot(driftH, driftE);
  if (scopedStill) sigma *= l_.steadyScope;
  const float keep = std::exp(-dt / l_.wanderSeconds), kick = sigma * std::sqrt(1 - keep * keep);
  offH_ = offH_ * keep + kick * Normal();
  offE_ = offE_ * keep + kick * Normal();
  if (reactLeft_ > 0) {
    reactLeft_ -= dt;
    lastTurn_ = 0;
    return {};
  }
  float wantH = errH + offH_ + overH_, wantE = errE + offE_ + overE_;
  // The overshoot is corrected once the view has reached the far point.
  if (std::hypot(overH_, overE_) > 0 && std::hypot(wantH, wantE) < 1.5f) overH_ = overE_ = 0;
  Turn t{wantH * l_.approachRate + driftH * 0.85f, wantE * l_.approachRate + driftE * 0.85f};
  const float speed = std::hypot(t.h, t.e);
  if (speed > l_.peakTurn) {
    t.h *= l_.peakTurn / speed;
    t.e *= l_.peakTurn / speed;
  }
  lastTurn_ = std::hypot(t.h - driftH, t.e - driftE);
  return t;
}

bool HumanAim::Fire(float errH, float errE, float dt, float bodyDegrees) {
  sinceShot_ += dt;
  const float onTarget = std::max(l_.onTarget, 0.3f * bodyDegrees);
  const bool looksOn = std::hypot(errH + offH_, errE + offE_) < onTarget && reactLeft_ <= 0;
  restFor_ = looksOn && lastTurn_ < 25 ? restFor_ + dt : 0;
  if (restFor_ < steady_ || sinceShot_ < gap_) return false;
  sinceShot_ = 0;
  gap_ = Uniform(l_.shotGapMin, l_.shotGapMax);
  steady_ = Uniform(l_.steadyMin, l_.steadyMax);
  return true;
}

}  // namespace autoplay
