/*
 * Play creates the band once and reuses it later; each update advances an unscaled clock and
 * places the band by moving its horizontal anchors.
 */
#include "platform/ui/shine_effect.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace eng {

void ShineEffect::Play(bool loops) {
  loop = loops;
  playing_ = true;
  clock_ = 0;
  if (!band_) {
    // Clip the band to the element; the element itself still draws.
    if (!gameObject()->GetComponent<Mask>()) gameObject()->AddComponent<Mask>();
    band_ = engine().CreateObject("Shine", gameObject());
    auto& r = RectOf(band_);
    r.sizeDelta = {0, 0};
    auto* img = band_->AddComponent<Image>();
    img->raycastTarget = false;
  }
  band_->SetActive(true);
  Place();
}

void ShineEffect::Stop() {
  playing_ = false;
  if (band_) band_->SetActive(false);
}

void ShineEffect::OnUpdate() {
  if (!playing_) return;
  clock_ += float(engine().time().unscaledDeltaTime);
  float cycle = duration + interval;
  if (clock_ >= cycle) {
    if (!loop) {
      Stop();
      return;
    }
    // Subtracting keeps the overshoot, so a clock of 1.6 in a 1.5 cycle continues at 0.1 and
    // passes stay evenly timed.
    clock_ -= cycle;
  }
  Place();
}

// playing_ is kept, so an interrupted shine restarts its pass when enabled again.
void ShineEffect::OnDisable() { clock_ = 0; }

void ShineEffect::Place() {
  // The band enters from beyond the left edge and leaves beyond the right within `duration`.
  float t = duration > 0 ? clock_ / duration : 1;
  // With width 0.5 the centre runs from -0.25 to 1.25, just out of view at both ends; during the
  // interval it waits at -1.
  position_ = t <= 1 ? -width / 2 + t * (1 + width) : -1;
  auto& r = RectOf(band_);
  r.anchorMin = {position_ - width / 2, 0};
  r.anchorMax = {position_ + width / 2, 1};
  band_->GetComponent<Image>()->color = color;
}

void ShineEffect::VisitFields(FieldVisitor& v) {
  v.Visit("duration", duration);
  v.Visit("interval", interval);
  v.Visit("width", width);
  v.Visit("loop", loop);
}

}  // namespace eng
