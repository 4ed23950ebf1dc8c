#include "controls/controls_overlay.h"

#include <string>

#include "controls/bindings.h"
#include "controls/player_controls.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"
#include "state/progress_store.h"

namespace controls {

void ControlsOverlay::VisitFields(eng::FieldVisitor& v) {
  v.Visit("panel", panel);
  v.Visit("actionsText", actionsText);
  v.Visit("keyboardText", keyboardText);
  v.Visit("controllerText", controllerText);
  v.Visit("playerControls", playerControls);
}

void ControlsOverlay::Refresh() {
  // The look and walk lines first: they are not remappable.
  std::string actions = "转动视角 Look\n移动 Walk\n缩放 Zoom\n";
  std::string keyboard = "鼠标 Mouse\nW A S D / ↑ ↓ ← →\n滚轮 Wheel\n";
  std::string pad = "右摇杆 Right stick\n左摇杆 Left stick\nLB / RB\n";
  for (auto& info : Actions()) {
    if (info.action == Action::ZoomIn || info.action == Action::ZoomOut) continue;
    actions += std::string(info.chinese) + " " + info.english + "\n";
    keyboard += DescribeKeyboard(info.action) + "\n";
    pad += DescribeController(info.action) + "\n";
  }
  if (actionsText) actionsText->text = actions;
  if (keyboardText) keyboardText->text = keyboard;
  if (controllerText) controllerText->text = pad;
}

void ControlsOverlay::Show() {
  if (!panel) return;
  Refresh();
  panel->SetActive(true);
  store::SetFlag(keys::ControlsSeen, true);
}

void ControlsOverlay::Hide() {
  if (panel) panel->SetActive(false);
}

void ControlsOverlay::OnUpdate() {
  eng::CatchAll([&] {
    auto& in = engine().Service<eng::InputSystem>();
    if (eng::Input::GetButtonDown(kControlsButton)) {
      shown() ? Hide() : Show();
      return;
    }
    // Escape closes the overlay, unless a page over it (the bindings) takes it.
    if (shown() && !in.devicesMuted() && in.GetRawKeyDown(eng::Key::Escape)) {
      Hide();
      return;
    }
    // Once ever, the first time a person plays a level with mouse, keys or a controller.
    auto device = in.lastDevice();
    bool desktop = device == eng::InputDevice::KeyboardMouse || device == eng::InputDevice::Gamepad;
    if (!shown() && desktop && !store::Flag(keys::ControlsSeen) && playerControls &&
        playerControls->Playing())
      Show();
  });
}

}  // namespace controls
