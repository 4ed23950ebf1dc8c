/*
 * Tilts a model for a moment after a hit: Hit stores the rest pose, axis and start time, and
 * OnLateUpdate rebuilds the rotation from them until Settle restores the pose.
 */
#include "weapons/flinch.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"

void Flinch::VisitFields(eng::FieldVisitor& v) {
  v.Visit("model", model);
  v.Visit("degrees", degrees);
  v.Visit("duration", duration);
}

void Flinch::Hit(const eng::Vec3& shotDirection, float strength) {
  eng::CatchAll([&] {
    if (!model) return;
    // A second hit during a flinch keeps the first rest pose; saving the tilted one would leave
    // the model leaning for good.
    if (!flinching()) base_ = model->transform().localRotation;
    // Lean about the horizontal axis across the shot, in the root's own frame.
    eng::Vec3 d = glm::inverse(transform().rotation()) * shotDirection;
    eng::Vec3 across = glm::cross(eng::Vec3(0, 1, 0), eng::Vec3(d.x, 0, d.z));
    // A vertical shot has no horizontal part to normalize, so the x axis stands in.
    axis_ = glm::length(across) > 1e-4f ? glm::normalize(across) : eng::Vec3(1, 0, 0);
    strength_ = strength;
    start_ = engine().time().time;
  });
}

float Flinch::Lean() const {
  if (start_ < 0 || duration <= 0) return 0;
  float u = float(eng::Time().time - start_) / duration;
  if (u < 0 || u >= 1) return 0;
  // A snap in the first fifth, then an eased return.
  float k = u < 0.2f ? u / 0.2f : (1 - (u - 0.2f) / 0.8f) * (1 - (u - 0.2f) / 0.8f);
  // With 7 degrees and strength 1, u = 0.1 gives 3.5 and u = 0.6 gives 1.75.
  return degrees * strength_ * k;
}

void Flinch::OnLateUpdate() {
  eng::CatchAll([&] {
    if (!flinching() || !model) return;
    float lean = Lean();
    // Lean is also 0 at the instant of the hit, so the elapsed time must confirm the end.
    if (lean <= 0 && float(engine().time().time - start_) >= duration) {
      Settle();
      return;
    }
    model->transform().localRotation = eng::AngleAxis(lean, axis_) * base_;
  });
}

void Flinch::OnDisable() { Settle(); }

void Flinch::Settle() {
  if (flinching() && model) model->transform().localRotation = base_;
  start_ = -1;
}
