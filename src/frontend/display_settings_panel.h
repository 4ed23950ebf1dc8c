#pragma once
// The reading settings page: language, text size, captions for the sounds that matter and
// colour-blind-safe colours. Writes the keys and shows what they hold; DisplaySettings and the
// HUD read them.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class DisplaySettingsPanel : public eng::Component {
  ENG_COMPONENT(DisplaySettingsPanel)
 public:
  DisplaySettingsPanel();

  eng::Ref<eng::Text> language, textSize, captions, colourBlind;  // the rows' values

  void OnEnable() override;
  void OnUpdate() override;  // a driver or another page may change the keys
  void VisitFields(eng::FieldVisitor& v) override;

  void NextLanguage();
  void NextTextSize();
  void ToggleCaptions();
  void ToggleColourBlind();
  void Refresh();
};
