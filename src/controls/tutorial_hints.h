#pragma once
// The movement tutorial's hints in the words of the controls in use: "DRAG TO MOVE" and "TAP
// TO RUN" speak of the on-screen joystick and run button, which a desktop player does not
// have; there the hints name the keys (or the controller's stick and buttons) as bound now.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

namespace controls {

class PlayerControls;

class TutorialHints : public eng::Component {
  ENG_COMPONENT(TutorialHints)
 public:
  eng::Ref<PlayerControls> playerControls;
  eng::Ref<eng::Text> move, run, fire;

  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  enum class Scheme { Touch, Keyboard, Controller };
  struct Texts {
    std::string move, run, fire;
  };
  // The three hints for a scheme, with the current bindings.
  static Texts For(Scheme s);
};

}  // namespace controls
