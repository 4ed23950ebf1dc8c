#include "platform/visual/point_light.h"

#include "platform/core/time.h"

namespace eng {

void PointLight::Flash() { start_ = Time().time; }

float PointLight::CurrentIntensity() const {
  if (duration <= 0) return intensity;
  if (start_ < 0) return 0;
  float age = float(Time().time - start_);
  if (age < 0 || age >= duration) return 0;
  float left = 1 - age / duration;
  return intensity * left * left;  // a sharp bloom and a quick fall
}

}  // namespace eng
