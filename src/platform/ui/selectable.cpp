/*
 * Pointer and selection callbacks store three flags, and the visual state and tint are worked out
 * from them when asked for, so no state needs to be kept in step. The button, toggle and slider
 * handlers ignore presses other than the left button and check CanBePressed before they act.
 * Setters store the new value, update the visuals and then run listeners. A slider also turns a
 * pointer position into a fraction of its track, which passes through the same setter as a value
 * set from code.
 */
#include "platform/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace eng {

// ---------------------------------------------------------------- Selectable

void Selectable::VisitFields(FieldVisitor& v) {
  v.Visit("interactable", interactable);
  v.Visit("transition", transition);
  v.Visit("targetGraphic", targetGraphic);
}

// Hover and press are dropped here, so a control disabled under the pointer does not come back
// looking pressed. selected_ is left to OnSelect and OnDeselect.
void Selectable::OnDisable() { hovered_ = pressed_ = false; }

bool Selectable::IsInteractable() const {
  return interactable && (!gameObject() || CanvasGroup::InteractableAt(gameObject()));
}

// The order of the tests is the priority: a selected control under the pointer reports Selected,
// not Highlighted. Pressed needs the pointer still over the control, so dragging off while holding
// falls through to Selected or Normal, and returning shows Pressed again.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_ && hovered_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
  if (transition != Transition::ColorTint) return colors::kWhite;
  Color c = colors::kWhite;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  // The multiplier scales alpha along with the colour, and the clamp keeps the result displayable:
  // 0.78 with a multiplier of 2 gives 1.56, which becomes 1.
  return glm::clamp(c * colors.colorMultiplier, 0.0f, 1.0f);
}

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::Select() {
  if (gameObject()) engine().Service<EventSystem>().SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) { hovered_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { hovered_ = false; }

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left || !IsInteractable()) return;
  pressed_ = true;
  Select();
}

// Interactability is not checked on release, so a control made non-interactable during a press
// still clears pressed_.
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pressed_ = false;
}

// ---------------------------------------------------------------- Button

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

// The check sits here rather than in the click handler, so presses made from code obey it too.
void Button::Press() {
  if (!CanBePressed()) return;
  ListenerScope scope("Button.onClick on '" + gameObject()->Path() + "'");
  onClick.Invoke();
}

// ---------------------------------------------------------------- Toggle

void Toggle::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Visit("isOn", isOn_);
  v.Visit("graphic", graphic);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // The state is stored before the listeners run, so a listener reads the new value, and one that
  // sets the same value again returns at the test above instead of recursing.
  isOn_ = on;
  UpdateGraphic();
  ListenerScope scope("Toggle.onValueChanged on '" + (gameObject() ? gameObject()->Path() : "?") + "'");
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !CanBePressed()) return;
  SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

// ---------------------------------------------------------------- Slider

void Slider::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v.Visit("minValue", minValue);
  v.Visit("maxValue", maxValue);
  v.Visit("wholeNumbers", wholeNumbers);
  v.Visit("value", value_);
  v.Visit("direction", direction);
  v.Visit("fillRect", fillRect);
  v.Visit("handleRect", handleRect);
}

float Slider::Constrain(float v) const {
  // std::clamp needs its low bound not above its high one, so the ends are sorted and a slider
  // with minValue above maxValue still works.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::SetValue(float v) {
  // The comparison uses the constrained value: with wholeNumbers, dragging from 2.1 to 2.4 gives 2
  // both times and runs no listener.
  float nv = Constrain(v);
  if (nv == value_) return;
  value_ = nv;
  UpdateVisuals();
  ListenerScope scope("Slider.onValueChanged on '" + (gameObject() ? gameObject()->Path() : "?") + "'");
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Constrain(v);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero, so it reads as 0. A reversed range still works: from 10
  // to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

// Moves the anchors along the slider's axis and leaves the other axis alone. At t = 0.3,
// LeftToRight fills 0 to 0.3 with the handle at 0.3, while RightToLeft fills 0.7 to 1 with the
// handle at 0.7.
void Slider::UpdateVisuals() {
  int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  float t = normalizedValue();
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin[axis] = reverse ? 1 - t : 0;
    f->anchorMax[axis] = reverse ? 1 : t;
  }
  if (RectTransform* h = handleRect.get()) {
    float p = reverse ? 1 - t : t;
    h->anchorMin[axis] = h->anchorMax[axis] = p;
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  // The track is the parent of the fill (or the handle), else the slider itself.
  GameObject* track = gameObject();
  if (RectTransform* f = fillRect.get(); f && f->transform().parent())
    track = f->transform().parent()->gameObject();
  else if (RectTransform* h = handleRect.get(); h && h->transform().parent())
    track = h->transform().parent()->gameObject();
  auto& in = engine().Service<InputSystem>();
  RectTransform& rt = RectOf(track);
  int w = in.screenWidth(), hgt = in.screenHeight();
  Vec2 local = rt.ScreenToLocal(screen, w, hgt);
  Rect r = rt.rect();
  int axis = (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
  float len = r.size()[axis];
  if (len <= 0) return;
  // On a track from -100 to 100, a local position of 50 gives 150 / 200 = 0.75. Reversed
  // directions flip that to 0.25, matching the flip in UpdateVisuals so the handle lands under the
  // pointer. Positions past an end stop at that end.
  float t = std::clamp((local[axis] - r.min()[axis]) / len, 0.0f, 1.0f);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left || !CanBePressed()) return;
  // The base handler must still run to record the press and select the slider; the value then
  // jumps to the pressed point without waiting for a drag.
  Selectable::OnPointerDown(e);
  SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !CanBePressed()) return;
  SetFromPointer(e.position);
}

}  // namespace eng
