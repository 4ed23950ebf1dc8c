#pragma once
// The coin count-up of the result screen: runs the shown number from startValue to endValue
// over lerpDuration, then shows the star panel.
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class GameCompleteManager;

class InreamentNumber : public eng::Component {
  ENG_COMPONENT(InreamentNumber)
 public:
  InreamentNumber();

  eng::Ref<eng::Text> t;  // the text on this object, taken when the scene starts
  float timeElapsed = 0;
  float lerpDuration = 2;
  bool countDinos = false;  // count up to the coins the screen paid
  float startValue = 0;
  float endValue = 500;
  float valueToLerp = 0;
  eng::Ref<eng::GameObject> activateStars;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<::GameCompleteManager> GameCompleteManager;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // After the extra-coins video: count again from the coins paid to twice that.
  void ReCount();
};
