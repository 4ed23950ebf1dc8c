#pragma once
// One device event in the engine's terms: what a window reports (SDL's events, translated), so
// the handling can be driven without a window system (tests, a replay of a recorded session,
// one day another platform's window). Events go to the engine through DeviceInput.
#include <string_view>

#include "platform/input/input.h"

namespace eng {

struct DeviceEvent {
  enum class Kind {
    Quit,
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Resized,  // `width` x `height` drawable pixels
    Key,
    MouseButton,
    MouseMotion,
    Wheel,
    Finger,        // a touch: down, up or moved (`pointer` names the finger)
    GamepadAdded,  // `pad` is the controller's id for the rest of its connection
    GamepadRemoved,
    GamepadButton,
    GamepadAxis,
    Count
  };
  Kind kind = Kind::Quit;
  Key key{};             // Key
  MouseButton button{};  // MouseButton
  bool down = false;     // Key, MouseButton, Finger
  float x = 0, y = 0;    // pointer position in drawable pixels, origin top-left (mouse, finger)
  float dx = 0, dy = 0;  // motion (MouseMotion) or notches (Wheel, dy)
  bool moved = false;    // Finger: a move rather than a down/up
  int pointer = 1;       // Finger: UI pointer id, 1 and up (0 is the mouse)
  int pad = 0;           // Gamepad*
  eng::GamepadButton padButton{};
  eng::GamepadAxis padAxis{};
  float value = 0;            // GamepadAxis: sticks -1..1 (y down), triggers 0..1
  int width = 0, height = 0;  // Resized
};

// "key", "motion", "resize"...; "" out of range.
std::string_view DeviceEventKindName(DeviceEvent::Kind k);
// Inverse of DeviceEventKindName; false when unknown.
bool DeviceEventKindFromName(std::string_view name, DeviceEvent::Kind& out);
std::string_view GamepadAxisName(GamepadAxis a);
GamepadAxis GamepadAxisFromName(std::string_view name);  // Count when unknown
MouseButton MouseButtonFromName(std::string_view name);  // Count when unknown

}  // namespace eng
