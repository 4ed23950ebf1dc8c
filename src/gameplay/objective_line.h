#pragma once
// A line across the top of the view that says what the level asks, for a few seconds at its
// start, for the modes that play at once without a briefing (Trophy Hunt). Play goes on under
// it: it takes no pointer and stops nothing.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class ObjectiveLine : public eng::Component {
  ENG_COMPONENT(ObjectiveLine)
 public:
  eng::Ref<eng::Text> label;
  eng::Ref<eng::GameObject> panel;  // the line's backing; shown with the text
  float seconds = 5;                // on screen, the last one fading out

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // What a Trophy Hunt level of `count` kills asks: any creature counts.
  static std::string TrophyHuntText(int count);

 private:
  double shownFor_ = 0;
  bool showing_ = false;
};
