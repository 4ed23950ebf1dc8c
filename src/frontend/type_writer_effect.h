#pragma once
// The briefing's typewriter: shows the level's objective letter by letter above the start
// button, and then the start button (or, on a first run, the hint that takes its place).
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/ui/graphic.h"

class CSCamLerp;

class TypeWriterEffect : public eng::Component {
  ENG_COMPONENT(TypeWriterEffect)
 public:
  TypeWriterEffect();

  float delay = 0.1f;  // game seconds per character
  std::string fullText;
  std::string currentText;
  eng::Ref<eng::Text> Text;
  eng::RoutineId typingRoutine;
  // The last created briefing; reads as null once its scene is gone.
  static inline eng::Ref<TypeWriterEffect> Instance;
  eng::Ref<eng::GameObject> btnStart, btnSkip, onboardingElement;
  bool onBoarded = false;
  // While set, a new text waits for Skip (the Safari Escape flight starts it).
  bool dontStartDesc = false;
  eng::Ref<CSCamLerp> camLerpRef;

  void OnCreate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void ShowText(const std::string& text, eng::Text* uiText);
  void Skip();
  eng::Routine ShowTextFunc();
};

// Length in 16-bit text units, and the longest prefix of whole characters within n units.
std::size_t Utf16Length(const std::string& utf8);
std::string Utf16Prefix(const std::string& utf8, std::size_t units);

ENG_RESET_WITH_ENGINE(TypeWriterEffect, Instance);
