#pragma once
// The devices' way into the engine: every event a window reports (and a replay gives again)
// goes through Apply, which feeds the input system, the UI's event system and the app pause.
// A tap sees each event as it is applied, so a session's device input can be written down and
// played back headless through the same door.
#include <functional>

#include "platform/core/system.h"
#include "platform/input/device_event.h"

namespace eng {

class Engine;

class DeviceInput : public System {
 public:
  explicit DeviceInput(Engine& engine) : engine_(engine) {}

  // Focus loss and minimising pause the app and lift every key and pointer; a resize sets the
  // screen size; keys and controllers go to the input, mouse events and fingers to the UI and
  // then the input. Quit is the window's business and changes nothing here.
  void Apply(const DeviceEvent& e);

  using Tap = std::function<void(const DeviceEvent&)>;
  // Every event applied from now on goes to `tap` first (empty: none).
  void SetTap(Tap tap) { tap_ = std::move(tap); }

 private:
  Engine& engine_;
  Tap tap_;
};

}  // namespace eng
