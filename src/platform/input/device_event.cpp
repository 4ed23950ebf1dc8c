/*
 * Translates event kinds, gamepad axes and mouse buttons to and from text by position in fixed
 * name tables, where an enum's value is the index of its name.
 */
#include "platform/input/device_event.h"

#include <array>

namespace eng {
namespace {

// Entries follow the order of DeviceEvent::Kind; a kind inserted in the enum's middle needs its
// name at the same place here.
constexpr std::array<std::string_view, std::size_t(DeviceEvent::Kind::Count)> kKindNames = {
    "quit",   "focus-lost", "focus-gained", "minimized", "restored",    "resize",     "key",     "button",
    "motion", "wheel",      "finger",       "pad-added", "pad-removed", "pad-button", "pad-axis"};

constexpr std::array<std::string_view, std::size_t(GamepadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

}  // namespace

std::string_view DeviceEventKindName(DeviceEvent::Kind k) {
  auto i = std::size_t(k);
  return i < kKindNames.size() ? kKindNames[i] : std::string_view();
}

// The match is exact, including case, and `out` keeps its old value when nothing matches.
bool DeviceEventKindFromName(std::string_view name, DeviceEvent::Kind& out) {
  for (std::size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == name) {
      out = DeviceEvent::Kind(i);
      return true;
    }
  return false;
}

std::string_view GamepadAxisName(GamepadAxis a) {
  auto i = std::size_t(a);
  return i < kAxisNames.size() ? kAxisNames[i] : std::string_view("None");
}

GamepadAxis GamepadAxisFromName(std::string_view name) {
  for (std::size_t i = 0; i < kAxisNames.size(); ++i)
    if (kAxisNames[i] == name) return GamepadAxis(i);
  return GamepadAxis::Count;
}

// Goes through MouseButtonName because the name table is private to input.cpp.
MouseButton MouseButtonFromName(std::string_view name) {
  for (int i = 0; i < int(MouseButton::Count); ++i)
    if (MouseButtonName(MouseButton(i)) == name) return MouseButton(i);
  return MouseButton::Count;
}

}  // namespace eng
