#pragma once
// The level countdown: counts minutes and seconds down on the game clock, shows them as
// "MM:SS", and ends the run in a loss once, on the frame after the minutes drop below zero.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class Timer : public eng::Component {
  ENG_COMPONENT(Timer)
 public:
  eng::Ref<eng::Text> CounterText;
  float seconds = 0;
  float minutes = 0;
  bool timeOver = false;
  bool Once = false;  // the loss may still be reported

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // A value in the pattern "00": at least two digits, rounded to a whole number.
  static std::string TwoDigits(float value);
  // What the counter shows for these minutes and seconds.
  static std::string Format(float minutes, float seconds);
};
