#pragma once
// Captions for the sounds a player must not miss (a creature's roar behind them, a bite), with
// the side they come from, for players who cannot hear the game. Shown on the HUD while the
// captions setting is on; each line holds a few seconds.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class SoundCaptions : public eng::Component {
  ENG_COMPONENT(SoundCaptions)
 public:
  eng::Ref<eng::Text> caption;
  eng::Ref<eng::GameObject> panel;  // the caption's backing, shown with it
  float holdSeconds = 2.5f;         // real seconds a caption stays

  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // The caption of clip `clip` heard at `offset` from a listener looking along `forward`
  // (flat); "" when the clip is not one players need to hear.
  static std::string Describe(const std::string& clip, const eng::Vec3& offset, const eng::Vec3& forward);

 private:
  double shownUntil_ = -1;
};
