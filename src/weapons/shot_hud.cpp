/*
 * Shows the magazine, hit marker and scope glow, and takes each down again. The Show and Flash
 * calls switch a piece on and note the time or frame, and OnLateUpdate animates it from that stamp
 * and hides it when its time is up. Marker and glow use unscaled time, so they last equally long
 * in slow motion. The magazine has no timer and stays up only while reports keep coming.
 */
#include "weapons/shot_hud.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/errors.h"

void ShotHud::VisitFields(eng::FieldVisitor& v) {
  v.Visit("magazine", magazine);
  v.Visit("roundsText", roundsText);
  v.Visit("reloadRing", reloadRing);
  v.Visit("bodyMarker", bodyMarker);
  v.Visit("weakSpotMarker", weakSpotMarker);
  v.Visit("killMarker", killMarker);
  v.Visit("scopeFlash", scopeFlash);
}

void ShotHud::ShowMagazine(int rounds, int size, float reloadShare) {
  eng::CatchAll([&] {
    // OnLateUpdate compares this with the current frame and tolerates a gap of one, so it doesn't
    // matter whether the gun's report comes before or after it within a frame.
    reportedFrame_ = engine().time().frameCount;
    // The text is rebuilt only when a number changes. Both remembered values start at -1, so the
    // first real report gets through.
    if (rounds != rounds_ || size != size_) {
      rounds_ = rounds;
      size_ = size;
      shownText_ = std::to_string(std::max(0, rounds)) + " / " + std::to_string(size);
      if (roundsText) roundsText->text = shownText_;
    }
    if (roundsText) roundsText->color = rounds > 0 ? eng::Color{1, 1, 1, 1} : eng::Color{1, 0.35f, 0.3f, 1};
    if (magazine && !magazine->activeSelf()) magazine->SetActive(true);
    if (!reloadRing) return;
    bool reloading = reloadShare >= 0;
    if (reloadRing->gameObject()->activeSelf() != reloading) reloadRing->gameObject()->SetActive(reloading);
    // The negative "not reloading" value clamps to an empty ring.
    reloadRing->fillAmount = std::clamp(reloadShare, 0.0f, 1.0f);
  });
}

eng::GameObject* ShotHud::MarkerFor(ShotOutcome outcome) const {
  switch (outcome) {
    case ShotOutcome::Body:
      return bodyMarker.get();
    case ShotOutcome::WeakSpot:
      return weakSpotMarker.get();
    case ShotOutcome::Kill:
      return killMarker.get();
    default:
      return nullptr;
  }
}

void ShotHud::ShowHit(ShotOutcome outcome) {
  eng::CatchAll([&] {
    eng::GameObject* next = MarkerFor(outcome);
    if (!next) return;
    // Only one marker shows at a time. A repeat of the same outcome keeps its marker up and just
    // restarts the clock.
    if (marker_ && marker_.get() != next) marker_->SetActive(false);
    marker_ = next;
    next->SetActive(true);
    markerStart_ = engine().time().unscaledTime;
  });
}

void ShotHud::FlashScope() {
  eng::CatchAll([&] {
    if (!scopeFlash) return;
    scopeFlash->gameObject()->SetActive(true);
    flashStart_ = engine().time().unscaledTime;
  });
}

// `marker_` still points at the last marker after it has faded, so its active flag decides whether
// one is up.
eng::GameObject* ShotHud::shownMarker() const {
  return marker_ && marker_->activeSelf() ? marker_.get() : nullptr;
}

void ShotHud::OnLateUpdate() {
  eng::CatchAll([&] {
    double now = engine().time().unscaledTime;
    // No gun reported last frame or this one: nothing is held (a cut scene, the jeep's rail).
    if (magazine && magazine->activeSelf() && engine().time().frameCount - reportedFrame_ > 1)
      magazine->SetActive(false);
    if (eng::GameObject* m = shownMarker()) {
      float life = m == killMarker.get() ? kKillMarkerSeconds : kMarkerSeconds;
      // Fraction of the marker's life used up. The scale falls from 1.35 to 1 over the first
      // fifth, and alpha falls from 1 at the halfway point to 0.5 at three quarters.
      float u = float(now - markerStart_) / life;
      if (u >= 1) {
        m->SetActive(false);
      } else {
        // Pops in a little large and fades over its second half.
        float pop = 1 + 0.35f * std::max(0.0f, 1 - u * 5);
        m->transform().localScale = eng::Vec3(pop, pop, 1);
        if (auto* img = m->GetComponent<eng::Image>()) img->color.a = u < 0.5f ? 1 : 2 * (1 - u);
      }
    }
    if (scopeFlash && scopeFlash->gameObject()->activeSelf()) {
      // The glow starts at alpha 0.55 and fades evenly, so 0.04 s in it stands at 0.275.
      float u = float(now - flashStart_) / kScopeFlashSeconds;
      if (u >= 1)
        scopeFlash->gameObject()->SetActive(false);
      else
        scopeFlash->color.a = 0.55f * (1 - u);
    }
  });
}
