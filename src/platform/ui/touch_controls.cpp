/*
 * Turns pointer events into virtual input, so game code reads touch controls as it reads buttons,
 * keys and axes. Buttons and the joystick write a lasting state that must be undone on release or
 * disable, so both remember what they last wrote. The look area sends just the movement of each
 * drag event and has nothing to undo.
 */
#include "platform/ui/touch_controls.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace eng {

// ---------------------------------------------------------------- TouchButton

void TouchButton::VisitFields(FieldVisitor& v) {
  v.Visit("button", button);
  v.Visit("key", key);
  v.Visit("mode", mode);
}

// Sets the lasting down or up state and records it in held_, which the release and disable paths
// consult. A button name takes precedence over the key.
void TouchButton::Write(bool down) {
  auto& in = engine().Service<InputSystem>();
  held_ = down;
  if (!button.empty())
    in.SetButton(button, down);
  else
    in.SetKey(key, down);
}

void TouchButton::OnPointerDown(PointerEventData& e) {
  if (mode == TouchButtonMode::Hold) {
    Write(true);
    return;
  }
  auto& in = engine().Service<InputSystem>();
  if (!button.empty())
    in.PressButton(button);
  else
    in.PressKey(key);
}

void TouchButton::OnPointerUp(PointerEventData& e) {
  // The held_ test skips a release whose press was already ended by OnDisable.
  if (mode == TouchButtonMode::Hold && held_) Write(false);
}

// A control that goes away while held must not leave its button stuck down.
void TouchButton::OnDisable() {
  if (held_) Write(false);
}

namespace {
TouchButton* AddTouchButton(GameObject* obj, std::string button, Key key, TouchButtonMode mode) {
  auto* b = Need(obj, "touch button object").AddComponent<TouchButton>();
  b->button = std::move(button);
  b->key = key;
  b->mode = mode;
  return b;
}
}  // namespace

TouchButton* AddFireButton(GameObject* obj) {
  return AddTouchButton(obj, input_names::kFire1, Key::None, TouchButtonMode::Hold);
}
TouchButton* AddScopeButton(GameObject* obj) {
  return AddTouchButton(obj, input_names::kFire2, Key::None, TouchButtonMode::Tap);
}
TouchButton* AddJumpButton(GameObject* obj) {
  return AddTouchButton(obj, input_names::kJump, Key::None, TouchButtonMode::Tap);
}
TouchButton* AddRunButton(GameObject* obj) { return AddTouchButton(obj, "", Key::R, TouchButtonMode::Hold); }
TouchButton* AddPauseButton(GameObject* obj) { return AddTouchButton(obj, "", Key::P, TouchButtonMode::Tap); }

// ---------------------------------------------------------------- Joystick

void Joystick::VisitFields(FieldVisitor& v) {
  v.Visit("horizontalAxis", horizontalAxis);
  v.Visit("verticalAxis", verticalAxis);
  v.Visit("radius", radius);
  v.Visit("knob", knob);
}

// Value, axes and knob change together here, so they cannot disagree.
void Joystick::Apply(Vec2 v) {
  value_ = v;
  auto& in = engine().Service<InputSystem>();
  in.SetAxis(horizontalAxis, v.x);
  in.SetAxis(verticalAxis, v.y);
  if (RectTransform* k = knob.get()) k->anchoredPosition = v * radius;
}

// Touching off-centre deflects the stick at once, before the pointer moves.
void Joystick::OnPointerDown(PointerEventData& e) { OnDrag(e); }

void Joystick::OnDrag(PointerEventData& e) {
  auto& in = engine().Service<InputSystem>();
  RectTransform& rt = RectOf(gameObject());
  // Subtracting the rectangle's centre makes the middle of the control the rest position wherever
  // its pivot is.
  Vec2 local = rt.ScreenToLocal(e.position, in.screenWidth(), in.screenHeight()) - rt.rect().center();
  Vec2 v = radius > 0 ? local / radius : Vec2(0);
  float len = glm::length(v);
  // Scaling the whole vector keeps its direction: an offset of (150, 200) with radius 100 gives
  // (1.5, 2), length 2.5, and so (0.6, 0.8), with the knob at (60, 80).
  if (len > 1) v /= len;
  Apply(v);
}

void Joystick::OnPointerUp(PointerEventData& e) { Apply({0, 0}); }

void Joystick::OnDisable() {
  // A centred stick writes nothing, leaving the axes as they are.
  if (value_ != Vec2(0)) Apply({0, 0});
}

// ---------------------------------------------------------------- TouchLookArea

void TouchLookArea::VisitFields(FieldVisitor& v) {
  v.Visit("xAxis", xAxis);
  v.Visit("yAxis", yAxis);
  v.Visit("sensitivity", sensitivity);
}

void TouchLookArea::OnDrag(PointerEventData& e) {
  auto& in = engine().Service<InputSystem>();
  float scale = RectOf(gameObject()).CanvasScale(in.screenWidth(), in.screenHeight());
  // Dividing by the canvas scale makes a drag count in canvas units: 30 pixels at scale 2 is 15
  // units, or 1.5 after the default sensitivity. A scale of zero or less is replaced by 1.
  Vec2 d = e.delta / (scale > 0 ? scale : 1.0f);
  // The default look axes take the player's look settings, like the mouse.
  if (xAxis == input_names::kMouseX && yAxis == input_names::kMouseY) {
    in.AddLook(d.x * sensitivity, d.y * sensitivity);
    return;
  }
  // Reached when either axis name differs from its default, so changing one sends both this way.
  in.AddAxisDelta(xAxis, d.x * sensitivity);
  in.AddAxisDelta(yAxis, d.y * sensitivity);
}

}  // namespace eng
