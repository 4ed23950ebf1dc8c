#pragma once
// On-screen touch controls that feed the virtual input (InputSystem). They work with a finger
// or the mouse through the EventSystem; each needs a raycast-target Image on its object.
//
//   fire   : TouchButton{button = "Fire1", mode = Hold}
//   scope  : TouchButton{button = "Fire2", mode = Tap}
//   jump   : TouchButton{button = "Jump",  mode = Tap}
//   run    : TouchButton{key = Key::R,     mode = Hold}
//   pause  : TouchButton{key = Key::P,     mode = Tap}
//   joystick  : Joystick   -> "Horizontal", "Vertical"
//   look area : TouchLookArea -> "Mouse X", "Mouse Y"
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/events.h"
#include "platform/ui/rect_transform.h"

namespace eng {

enum class TouchButtonMode {
  Hold,  // down while the pointer is down on it
  Tap,   // one press (down one frame, up the next) when the pointer goes down on it
};

class TouchButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
  ENG_COMPONENT(TouchButton)
 public:
  std::string button;   // virtual button name; empty when it drives a key
  Key key = Key::None;  // key it drives when `button` is empty
  TouchButtonMode mode = TouchButtonMode::Hold;

  void VisitFields(FieldVisitor& v) override;
  void OnDisable() override;

  bool held() const { return held_; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 private:
  void Write(bool down);
  bool held_ = false;
};

// The standard on-screen buttons, added to an object that already has its Image.
TouchButton* AddFireButton(GameObject* obj);   // holds "Fire1"
TouchButton* AddScopeButton(GameObject* obj);  // taps "Fire2"
TouchButton* AddJumpButton(GameObject* obj);   // taps "Jump"
TouchButton* AddRunButton(GameObject* obj);    // holds key R
TouchButton* AddPauseButton(GameObject* obj);  // taps key P

// A fixed stick: the pointer's offset from the centre of the rectangle, over `radius` canvas
// units, clamped to the unit circle, gives the two axes; lifting the pointer centres them.
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IInitializePotentialDragHandler,
                 public IDragHandler {
  ENG_COMPONENT(Joystick)
 public:
  std::string horizontalAxis = input_names::kHorizontal;
  std::string verticalAxis = input_names::kVertical;
  float radius = 100;       // canvas units for a full deflection
  Ref<RectTransform> knob;  // optional: follows the pointer inside the radius

  void VisitFields(FieldVisitor& v) override;
  void OnDisable() override;

  Vec2 value() const { return value_; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;

 private:
  void Apply(Vec2 v);
  Vec2 value_{0, 0};
};

// A look area: dragging over it adds the drag (canvas units x sensitivity) to "Mouse X" and
// "Mouse Y" for the next frame.
class TouchLookArea : public Component,
                      public IInitializePotentialDragHandler,
                      public IDragHandler,
                      public IPointerDownHandler {
  ENG_COMPONENT(TouchLookArea)
 public:
  std::string xAxis = input_names::kMouseX;
  std::string yAxis = input_names::kMouseY;
  float sensitivity = 0.1f;

  void VisitFields(FieldVisitor& v) override;
  void OnPointerDown(PointerEventData& e) override {}
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnDrag(PointerEventData& e) override;
};

}  // namespace eng
