#pragma once
// A hint worded for the pointer in hand: "Tap ..." on a touch screen, "Click ..." with a mouse
// (or a controller, whose A presses the focused button the same way).
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class PointerWording : public eng::Component {
  ENG_COMPONENT(PointerWording)
 public:
  eng::Ref<eng::Text> text;
  std::string touchText;  // also before any device has been used
  std::string mouseText;

  void OnEnable() override { Apply(); }
  void OnUpdate() override { Apply(); }
  void VisitFields(eng::FieldVisitor& v) override;

  // Both wordings from one with "Tap"/"TAP" in it.
  static PointerWording* Add(eng::Text* text, const std::string& touchWording);

 private:
  void Apply();
};
