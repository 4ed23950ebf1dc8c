/*
 * Fills and toggles a panel that lists the current bindings in three text columns. OnUpdate checks
 * the toggle button, then Escape, then the first-time condition, and makes at most one change a
 * frame. Show rebuilds the text through Refresh before the panel appears, so a remap made while it
 * is up needs another Refresh to be seen. The panel's own active flag is the only record kept here
 * of whether the overlay is up.
 */
#include "controls/controls_overlay.h"

#include <string>

#include "controls/bindings.h"
#include "controls/player_controls.h"
#include "gameplay/game_manager_script.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"
#include "state/game_modes.h"
#include "state/progress_store.h"
#include "weapons/player_movement.h"

namespace controls {

void ControlsOverlay::VisitFields(eng::FieldVisitor& v) {
  v.Visit("panel", panel);
  v.Visit("actionsText", actionsText);
  v.Visit("keyboardText", keyboardText);
  v.Visit("controllerText", controllerText);
  v.Visit("placeText", placeText);
  v.Visit("playerControls", playerControls);
}

ControlsOverlay::Place ControlsOverlay::CurrentPlace() const {
  // From what the level was opened with, so that the briefing's overlay says it too.
  if (store::Flag(Info(Mode::Safari).flag) || store::Flag(Info(Mode::SafariEscape).flag)) return Place::Jeep;
  // Without a game manager, a PlayerMovement in the scene decides. A scene with neither counts as
  // a sniper post.
  GameManagerScript* gm = playerControls ? playerControls->gameManager.get() : nullptr;
  const bool walker = gm ? gm->playerControl == GameManagerScript::Control::non_sniper
                         : engine().FindObjectOfType<PlayerMovement>() != nullptr;
  return walker ? Place::Walking : Place::SniperPost;
}

namespace {

bool Moves(Action a) {
  return a == Action::Jump || a == Action::Run || a == Action::Forward || a == Action::Back ||
         a == Action::Left || a == Action::Right;
}

const char* PlaceNote(ControlsOverlay::Place place) {
  switch (place) {
    case ControlsOverlay::Place::SniperPost:
      return "狙击点：不能走动、奔跑或跳跃  At a sniper post you cannot walk, run or jump";
    case ControlsOverlay::Place::Jeep:
      return "吉普车上：不能走动、奔跑或跳跃  On the jeep you cannot walk, run or jump";
    case ControlsOverlay::Place::Walking:
      break;
  }
  return "";
}

}  // namespace

void ControlsOverlay::Refresh() {
  const Place place = CurrentPlace();
  const bool walks = place == Place::Walking;
  // The look and walk lines first: they are not remappable.
  std::string actions = "转动视角 Look\n移动 Walk\n缩放 Zoom\n";
  std::string keyboard =
      std::string("鼠标 Mouse\n") + (walks ? "W A S D / ↑ ↓ ← →" : kNotHere) + "\n滚轮 Wheel\n";
  std::string pad =
      std::string("右摇杆 Right stick\n") + (walks ? "左摇杆 Left stick" : kNotHere) + "\nLB / RB\n";
  // Each pass adds one line to all three columns or to none, so the rows stay level. At a sniper
  // post Jump gets its name in the first column and kNotHere in the other two, while Fire still
  // shows its inputs.
  for (auto& info : Actions()) {
    // The fixed Zoom line above already stands for both.
    if (info.action == Action::ZoomIn || info.action == Action::ZoomOut) continue;
    const bool works = walks || !Moves(info.action);
    actions += std::string(info.chinese) + " " + info.english + "\n";
    keyboard += (works ? DescribeKeyboard(info.action) : kNotHere) + std::string("\n");
    pad += (works ? DescribeController(info.action) : kNotHere) + std::string("\n");
  }
  if (actionsText) actionsText->text = actions;
  if (keyboardText) keyboardText->text = keyboard;
  if (controllerText) controllerText->text = pad;
  if (placeText) placeText->text = PlaceNote(place);
}

void ControlsOverlay::Show() {
  // Leaving before the flag is set keeps the one automatic showing unspent when there is no panel.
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
    // Show sets ControlsSeen, which ends this for good. Until the last device is a desktop one and
    // a level is being played, the flag stays unset and the showing waits.
    if (!shown() && desktop && !store::Flag(keys::ControlsSeen) && playerControls &&
        playerControls->Playing())
      Show();
  });
}

}  // namespace controls
