/*
 * Sways a camera by adding sine offsets, computed from accumulated unscaled time, to the pose
 * captured on its first update.
 */
#include "art/camera_drift.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace art {

namespace {
constexpr double kTau = 6.283185307179586;
}

// Incommensurate rates on each axis keep the path from visibly repeating.
eng::Vec3 CameraDrift::OffsetAt(double t) const {
  double w = kTau / period;
  return {sway.x * float(std::sin(w * t)), sway.y * float(std::sin(w * 1.7 * t + 1.0)),
          sway.z * float(std::sin(w * 0.6 * t + 2.0))};
}

float CameraDrift::YawAt(double t) const { return turn * float(std::sin(kTau / period * 0.8 * t + 0.5)); }

void CameraDrift::OnUpdate() {
  // Captured once; each update starts from this rest pose, so offsets don't accumulate.
  if (!started_) {
    restPosition_ = transform().localPosition;
    restRotation_ = transform().localRotation;
    started_ = true;
  }
  t_ += eng::Time().unscaledDeltaTime;
  transform().localPosition = restPosition_ + OffsetAt(t_);
  // Multiplying on the left yaws about the parent's vertical axis, so a pitched camera keeps its
  // tilt.
  transform().localRotation = eng::Euler(0, YawAt(t_), 0) * restRotation_;
}

}  // namespace art
