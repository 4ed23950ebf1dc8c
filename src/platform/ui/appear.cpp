/*
 * Turns the real time since the last enable into an eased progress.
 */
#include "platform/ui/appear.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace eng {

void Appear::VisitFields(FieldVisitor& v) {
  v.Visit("duration", duration);
  v.Visit("fade", fade);
  v.Visit("from.x", from.x);
  v.Visit("from.y", from.y);
}

void Appear::OnEnable() { shownAt_ = engine().time().unscaledTime; }

float Appear::Progress(double now) const {
  if (duration <= 0) return 1;
  float t = std::clamp(float((now - shownAt_) / duration), 0.f, 1.f);
  // Cubic ease-out: halfway through the duration u is 0.5, so the result is 0.875.
  float u = 1 - t;
  return 1 - u * u * u;
}

}  // namespace eng
