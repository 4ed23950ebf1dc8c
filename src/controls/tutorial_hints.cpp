/*
 * Words three tutorial labels for the controls in use. Late in the frame it asks PlayerControls
 * whether the touch scheme applies, and if not, the last device used separates controller from
 * keyboard. For then builds the texts from the current bindings. No text is cached, so a remapped
 * key or a change of device shows on the next update.
 */
#include "controls/tutorial_hints.h"

#include "controls/bindings.h"
#include "controls/player_controls.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"

namespace controls {

namespace {

// The first input of the action on one device family, as the overlay names it.
std::string First(Action a, bool pad) {
  std::string all = pad ? DescribeController(a) : DescribeKeyboard(a);
  // Without a separator, find gives npos and substr keeps the whole text; "W / Up" becomes "W".
  return all.substr(0, all.find(" / "));
}

// Looks through all of Fire's sources, so the left button counts even when it is not the first one
// listed.
bool FiresWithTheMouse() {
  for (eng::InputSource s : Get(Action::Fire))
    if (s == eng::InputSource::Of(eng::MouseButton::Left)) return true;
  return false;
}

}  // namespace

void TutorialHints::VisitFields(eng::FieldVisitor& v) {
  v.Visit("playerControls", playerControls);
  v.Visit("move", move);
  v.Visit("run", run);
  v.Visit("fire", fire);
}

TutorialHints::Texts TutorialHints::For(Scheme s) {
  switch (s) {
    case Scheme::Touch:
      return {"DRAG TO MOVE", "TAP TO RUN", "TAP TO FIRE"};
    case Scheme::Controller:
      return {"LEFT STICK TO MOVE", "HOLD " + First(Action::Run, true) + " TO RUN",
              "PRESS " + First(Action::Fire, true) + " TO FIRE"};
    case Scheme::Keyboard:
      break;
  }
  std::string keys = First(Action::Forward, false) + " " + First(Action::Left, false) + " " +
                     First(Action::Back, false) + " " + First(Action::Right, false);
  return {keys + " TO MOVE", "HOLD " + First(Action::Run, false) + " TO RUN",
          FiresWithTheMouse() ? "CLICK TO FIRE" : "PRESS " + First(Action::Fire, false) + " TO FIRE"};
}

void TutorialHints::OnLateUpdate() {
  eng::CatchAll([&] {
    PlayerControls* pc = playerControls.get();
    if (!pc) return;
    Scheme s = Scheme::Touch;
    if (!pc->TouchScheme())
      s = engine().Service<eng::InputSystem>().lastDevice() == eng::InputDevice::Gamepad ? Scheme::Controller
                                                                                         : Scheme::Keyboard;
    Texts t = For(s);
    // An unset label is skipped, and a label is written to just when its words change.
    if (move && move->text != t.move) move->text = t.move;
    if (run && run->text != t.run) run->text = t.run;
    if (fire && fire->text != t.fire) fire->text = t.fire;
  });
}

}  // namespace controls
