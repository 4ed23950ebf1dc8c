/*
 * Routes one device event at a time: keys and gamepads go to InputSystem, mouse and finger events
 * go to EventSystem, and focus or window state changes pause or resume the engine.
 */
#include "platform/ui/device_input.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"

namespace eng {

void DeviceInput::Apply(const DeviceEvent& e) {
  // The tap sees each event before it is handled, including kinds the switch ignores.
  if (tap_) tap_(e);
  using K = DeviceEvent::Kind;
  auto& input = engine_.Service<InputSystem>();
  auto& ui = engine_.Service<EventSystem>();
  switch (e.kind) {
    case K::Quit:
    case K::GamepadAdded:
    case K::Count:
      break;
    case K::FocusLost:
    case K::Minimized:
      // Held input and pointers are dropped before pausing, since their releases may go to another
      // window.
      input.ReleaseAll();
      ui.CancelPointers();
      engine_.SetAppPaused(true);
      break;
    case K::FocusGained:
    case K::Restored:
      engine_.SetAppPaused(false);
      break;
    case K::Resized:
      input.SetScreenSize(e.width, e.height);
      break;
    case K::Key:
      if (e.key != Key::None) input.OnKey(e.key, e.down);
      break;
    case K::MouseButton:
      if (e.button < MouseButton::Count) ui.OnWindowMouseButton(e.button, e.down, Vec2(e.x, e.y));
      break;
    case K::MouseMotion:
      ui.OnWindowMouseMotion(Vec2(e.x, e.y), Vec2(e.dx, e.dy));
      break;
    case K::Wheel:
      ui.OnWindowWheel(Vec2(e.x, e.y), e.dy);
      break;
    case K::Finger: {
      input.OnTouch();
      // Flips y using the current screen height: at height 1080, a finger at y 100 becomes 980.
      // Mouse positions are passed on unflipped.
      Vec2 screen{e.x, float(input.screenHeight()) - e.y};
      // Tested before down, so a moving finger is not taken for a new press.
      if (e.moved)
        ui.PointerMove(screen, e.pointer);
      else if (e.down)
        ui.PointerDown(screen, e.pointer);
      else
        ui.PointerUp(screen, e.pointer);
      break;
    }
    case K::GamepadRemoved:
      input.OnGamepadRemoved(e.pad);
      break;
    case K::GamepadButton:
      input.OnGamepadButton(e.pad, e.padButton, e.down);
      break;
    case K::GamepadAxis:
      input.OnGamepadAxis(e.pad, e.padAxis, e.value);
      break;
  }
}

}  // namespace eng
