#pragma once
// The gun's part of the HUD: rounds left in the magazine and the reload's progress next to
// the fire button, the hit marker on the crosshair (body, weak spot, kill; a miss shows
// nothing) and a brief glow in the scope when a scoped shot goes off. The guns' feedback
// tells it what happened; it owns only how long each piece stays up.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "weapons/shot_report.h"

class ShotHud : public eng::Component {
  ENG_COMPONENT(ShotHud)
 public:
  eng::Ref<eng::GameObject> magazine;  // panel holding the count and the reload ring
  eng::Ref<eng::Text> roundsText;
  eng::Ref<eng::Image> reloadRing;  // radial fill: the share of the reload done
  eng::Ref<eng::GameObject> bodyMarker, weakSpotMarker, killMarker;
  eng::Ref<eng::Image> scopeFlash;

  static constexpr float kMarkerSeconds = 0.3f;
  static constexpr float kKillMarkerSeconds = 0.6f;
  static constexpr float kScopeFlashSeconds = 0.08f;

  // Called every frame by the held gun: `reloadShare` in 0..1 while reloading, < 0 otherwise.
  void ShowMagazine(int rounds, int size, float reloadShare);
  void ShowHit(ShotOutcome outcome);
  void FlashScope();
  // The marker up now (nullptr when none) and the text the magazine shows.
  eng::GameObject* shownMarker() const;
  const std::string& roundsShown() const { return shownText_; }

  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::GameObject* MarkerFor(ShotOutcome outcome) const;
  long reportedFrame_ = -10;
  int rounds_ = -1, size_ = -1;
  std::string shownText_;
  eng::Ref<eng::GameObject> marker_;
  double markerStart_ = -1, flashStart_ = -1;
};
