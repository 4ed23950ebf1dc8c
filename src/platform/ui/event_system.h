#pragma once
// The UI event system: which element is selected, which UI element a screen point hits, and
// the delivery of pointer, click, drag and scroll events to components.
//
// Hits: graphics with raycastTarget that are drawn (enabled, active, under a visible canvas,
// inside their masks, not under a canvas group that lets rays through) are tested from the top
// of the draw order down (canvas sorting order, then hierarchy order; later draws on top); the
// first one containing the point is the hit, even if nothing handles the event (a panel's
// background stops clicks from reaching what lies beneath it). World-space canvases are not
// hit-tested.
//
// Delivery: each event goes to every live component implementing its interface on the hit
// object, or else on the nearest parent that has one. A drag that passes the threshold cancels
// the click. Handlers run at once (between frames when the window feeds events); whatever a
// handler throws is logged with the component and the event, and delivery goes on.
//
// Feeding: screen pixels, origin bottom-left, y up, at the current Screen size.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/system.h"
#include "platform/input/input.h"
#include "platform/ui/events.h"
#include "platform/ui/ui_draw.h"

namespace eng {

class Engine;
class GameObject;
class Selectable;

// A UI operation asked for something impossible (clicking an inactive or locked button).
struct UiError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class EventSystem : public System {
 public:
  explicit EventSystem(Engine& engine);

  // The current engine's event system (created on first use).
  static EventSystem& current();

  // After the UI input (touch controls feed the InputSystem between frames), before renderers.
  int Order() const override { return -100; }
  // The layout is written into UI transforms at the start of the frame, after the frame's
  // animation and before drawing.
  void BeginFrame() override;
  void Advance(double dt) override;
  void Render() override;
  void SceneUnloading() override;

  // ---- selection
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Sends deselect to the old and select to the new element's handlers.
  void SetSelectedGameObject(GameObject* obj);

  // ---- hit tests
  // The topmost raycast target under the point, or nullptr.
  GameObject* RaycastTop(Vec2 screen) const;
  // Every raycast target under the point, topmost first.
  std::vector<GameObject*> RaycastAll(Vec2 screen) const;
  // Whether the pointer (or, for a point, anything) is over UI.
  bool IsPointerOverGameObject(int pointerId = 0) const;

  // ---- pointer feed; PointerDown returns true when it hit UI (the window then keeps the
  // press away from the game's mouse buttons).
  bool PointerDown(Vec2 screen, int pointerId = 0, PointerButton button = PointerButton::Left);
  void PointerMove(Vec2 screen, int pointerId = 0);
  void PointerUp(Vec2 screen, int pointerId = 0);
  // Wheel over UI: true when a scroll handler took it.
  bool Scroll(Vec2 screen, Vec2 notches);
  // Lifts every pointer (window focus lost, scene change): up and end-drag are delivered.
  void CancelPointers();
  bool IsPointerDown(int pointerId = 0) const;

  // The window's mouse: UI first, then the game's mouse buttons. A press that hits UI keeps
  // its release for UI too. Buttons and pointer positions in the window's convention (origin
  // top-left, y down) are converted here.
  void OnWindowMouseButton(MouseButton b, bool down, Vec2 windowPos);
  void OnWindowMouseMotion(Vec2 windowPos, Vec2 windowDelta);
  void OnWindowWheel(Vec2 windowPos, float notches);

  // ---- controller navigation (menus, popups, the pause panel). Each frame, unless the pointer
  // is captured by the game: the D-pad or the left stick moves the focus to the nearest
  // visible, interactable control in that direction (the first move picks the top-left one),
  // A presses the focused control, B presses the topmost visible BackButton. The focused
  // control gets an outline while the controller drives it.
  enum class NavDirection { Up, Down, Left, Right };
  void Navigate(NavDirection d);
  void Submit();
  void Cancel();
  // Controls the focus can reach, in draw order.
  std::vector<Selectable*> NavigableControls() const;
  bool focusVisible() const { return focusVisible_; }

  // ---- direct presses (the automation driver)
  // Presses a button: UiError unless the object is active in the hierarchy, has a control
  // that takes clicks, and that control is interactable. It becomes the selected element,
  // then its click listeners run.
  void Click(GameObject* obj);
  // Pointer down / up on an object without hit testing (held scroll arrows): UiError when it
  // is not active in the hierarchy.
  void PressDown(GameObject* obj);
  void PressUp(GameObject* obj);

  float pixelDragThreshold = 10;
  // Keyboard focus: Tab / arrow keys move the selection over the buttons a pointer could
  // press, Return presses the selected one. Off unless a scene turns it on; a scene change
  // turns it off.
  bool keyboardNavigation = false;
  // The buttons a pointer could press now, in draw order (top of the screen first within a
  // canvas' order is not implied: the order the player sees them drawn).
  std::vector<GameObject*> ReachableButtons() const;
  // Moves the selection by `step` buttons (wrapping); selects the first when none is.
  void MoveFocus(int step);
  // Presses the selected button if a pointer could press it; false otherwise.
  bool SubmitSelected();

  // ---- the renderer's view (layout is synced first)
  std::vector<UiDrawItem> DrawList() const;

 private:
  struct PointerState {
    PointerEventData data;
    bool down = false;
    Vec2 lastPosition{0, 0};
    // Liveness of the objects the data points at.
    Ref<GameObject> press, drag, enter, rawPress;
  };
  PointerState& Pointer(int id);
  void UpdateHover(PointerState& p, GameObject* hit);
  void ReadController();
  bool Visible(GameObject* obj) const;
  void ShowFocus(bool on);
  void ProcessMove(PointerState& p, Vec2 screen);
  Vec2 screenSize() const;

  Engine& engine_;
  Ref<GameObject> selected_;
  std::map<int, PointerState> pointers_;
  bool mouseCapturedByUi_[3] = {false, false, false};
  bool selecting_ = false;
  bool focusVisible_ = false;
  Ref<Component> focusOutline_;  // the outline this system added to the focused control
  int stickDir_ = -1;            // left-stick direction held (NavDirection), -1 centred
  double stickRepeatAt_ = 0;
};

// Marks the button that B (back) presses: the pause panel's resume, a popup's close.
class BackButton : public Component {
  ENG_COMPONENT(BackButton)
};

// Pointer events bound to listener lists, for controls bound to press and release (a held
// scroll arrow) rather than to clicks.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler {
  ENG_COMPONENT(EventTrigger)
 public:
  UiEvent<PointerEventData&> onPointerDown;
  UiEvent<PointerEventData&> onPointerUp;
  UiEvent<PointerEventData&> onPointerClick;
  UiEvent<PointerEventData&> onPointerEnter;
  UiEvent<PointerEventData&> onPointerExit;

  void OnPointerDown(PointerEventData& e) override { onPointerDown.Invoke(e); }
  void OnPointerUp(PointerEventData& e) override { onPointerUp.Invoke(e); }
  void OnPointerClick(PointerEventData& e) override { onPointerClick.Invoke(e); }
  void OnPointerEnter(PointerEventData& e) override { onPointerEnter.Invoke(e); }
  void OnPointerExit(PointerEventData& e) override { onPointerExit.Invoke(e); }
};

}  // namespace eng
