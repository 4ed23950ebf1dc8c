/*
 * Keeps a hint's text in step with the input device used last. Add derives the mouse wording once
 * from the touch wording, and Apply then picks between the two on enabling and on every update.
 */
#include "frontend/pointer_wording.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace {
std::string Reworded(std::string s) {
  // Matching is case-sensitive and resumes after the inserted word: "Tap to tap" becomes "Click to
  // tap".
  for (auto [from, to] : {std::pair{"TAP", "CLICK"}, std::pair{"Tap", "Click"}})
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + std::string(to).size()))
      s.replace(at, std::string(from).size(), to);
  return s;
}
}  // namespace

void PointerWording::VisitFields(eng::FieldVisitor& v) {
  v.Visit("text", text);
  v.Visit("touchText", touchText);
  v.Visit("mouseText", mouseText);
}

PointerWording* PointerWording::Add(eng::Text* text, const std::string& touchWording) {
  auto* w = text->gameObject()->AddComponent<PointerWording>();
  w->text = text;
  w->touchText = touchWording;
  w->mouseText = Reworded(touchWording);
  text->text = touchWording;
  return w;
}

void PointerWording::Apply() {
  if (!text) return;
  auto device = engine().Service<eng::InputSystem>().lastDevice();
  bool pointer = device == eng::InputDevice::KeyboardMouse || device == eng::InputDevice::Gamepad;
  const std::string& want = pointer ? mouseText : touchText;
  // Assigned only on a difference, since this runs every update.
  if (text->text != want) text->text = want;
}
