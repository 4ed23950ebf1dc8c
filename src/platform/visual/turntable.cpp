/*
 * Spins its object about the world's up axis each update and, while cycleClips is set, writes one
 * clip name and time, worked out from the total elapsed time, into the model renderers below it.
 */
#include "platform/visual/turntable.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/visual/model_renderer.h"

namespace eng {

void Turntable::ClipAt(double t, float secondsPerClip, float clipLength, std::string& clip, float& clipTime) {
  static const char* clips[] = {"walk", "run", "idle", "bite", "die"};
  double per = std::max(0.1, double(secondsPerClip));
  int i = int(std::floor(t / per)) % 5;
  double local = t - std::floor(t / per) * per;
  clip = clips[i];
  // The die clip reaches 1 after 60% of its slot; the others count loops of clipLength. With 3 s
  // slots, t = 13 falls 1 s into die: 1 / 1.8 = 0.56.
  clipTime = clip == "die" ? float(local / (per * 0.6)) : float(local / std::max(0.1f, clipLength));
}

void Turntable::OnUpdate() {
  double dt = Time().deltaTime;
  elapsed_ += dt;
  transform().Rotate(kUp, degreesPerSecond * float(dt), Space::World);
  if (!cycleClips) return;
  std::string clip;
  float t = 0;
  ClipAt(elapsed_, secondsPerClip, clipLength, clip, t);
  for (auto* r : gameObject()->GetComponentsInChildren<ModelRenderer>()) {
    r->clip = clip;
    r->clipTime = t;
  }
}

}  // namespace eng
