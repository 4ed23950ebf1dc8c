#pragma once
// Controls the player presses: buttons, toggles and sliders. Each tints its target graphic by
// state (normal, highlighted under the pointer, pressed, selected, disabled).
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace eng {

struct ColorBlock {
  Color normalColor = colors::kWhite;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic it tints; when unset, the Graphic on its own object.
  Ref<Graphic> targetGraphic;

  void VisitFields(FieldVisitor& v) override;
  void OnDisable() override;

  // interactable, and every canvas group above allows interaction.
  bool IsInteractable() const;
  // Live and interactable.
  bool CanBePressed() const { return isActiveAndEnabled() && IsInteractable(); }
  SelectionState currentSelectionState() const;
  // The tint applied to the target graphic (white with no transition).
  Color CurrentTint() const;
  Graphic* TargetGraphic() const;
  void Select();
  // Under a pointer, and held down by it while under it (what the drawn feedback shows).
  bool IsHovered() const { return hovered_; }
  bool IsHeldDown() const { return pressed_ && hovered_; }

  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }

 protected:
  bool hovered_ = false;
  bool pressed_ = false;
  bool selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
  ENG_COMPONENT(Button)
 public:
  UiEvent<> onClick;

  // The listeners run when a live, interactable button is clicked.
  void OnPointerClick(PointerEventData& e) override;
  // Runs the click listeners as a click would (nothing when not live and interactable).
  void Press();
};

class Toggle : public Selectable, public IPointerClickHandler {
  ENG_COMPONENT(Toggle)
 public:
  Ref<Graphic> graphic;  // the check mark, shown while on
  UiEvent<bool> onValueChanged;

  void VisitFields(FieldVisitor& v) override;
  void OnCreate() override { UpdateGraphic(); }

  bool isOn() const { return isOn_; }
  // Changing the state runs onValueChanged.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(PointerEventData& e) override;

 private:
  void UpdateGraphic();
  bool isOn_ = false;
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
  ENG_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  // Optional visuals kept in step with the value: the fill is stretched from the start to the
  // value, the handle is anchored at the value. Their parent's rectangle is the track.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  void VisitFields(FieldVisitor& v) override;
  void OnCreate() override { UpdateVisuals(); }

  float value() const { return value_; }
  // Clamped to [minValue, maxValue] and rounded when wholeNumbers; onValueChanged runs when the
  // stored value changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
  // Re-applies the range to the current value (after changing minValue/maxValue).
  void Refresh() { SetValue(value_); }

  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;

 private:
  float Constrain(float v) const;
  void UpdateVisuals();
  void SetFromPointer(Vec2 screen);
  float value_ = 0;
};

}  // namespace eng
