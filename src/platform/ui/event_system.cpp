/*
 * Turns pointer, mouse, keyboard and controller input into handler calls on UI objects. Window
 * mouse events are offered to the UI first where it may take them, and otherwise reach the input
 * system. Each pointer id keeps its press, drag and hover targets from down through move to up,
 * and hit tests read the draw list from its top end. Keyboard and controller navigation share one
 * selection and press it through Click, which applies a coverage test like a pointer's. Transforms
 * are synced at the start of the frame, after updates and again for rendering, so that positions
 * are current when they are used.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "layout_internal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace eng {

namespace {
// The innermost scope. Each scope remembers the one before it, so scopes must end in the reverse
// order of their creation.
const ListenerScope* g_listenerScope = nullptr;
}

ListenerScope::ListenerScope(std::string where) : where_(std::move(where)), outer_(g_listenerScope) {
  g_listenerScope = this;
}
ListenerScope::~ListenerScope() { g_listenerScope = outer_; }
// Null outside any scope. The returned pointer is good only while that scope lives.
const std::string* ListenerScope::Current() { return g_listenerScope ? &g_listenerScope->where_ : nullptr; }

// An exception from fn is logged under the current scope's name and goes no further, so the caller
// carries on with its next work. Anything thrown while the log text is being built would end the
// program, because of noexcept.
void RunListener(const std::function<void()>& fn) noexcept {
  try {
    fn();
  } catch (...) {
    const std::string* where = ListenerScope::Current();
    Log::Error("Exception in a listener of " + (where ? *where : std::string("a UI event")) + ": " +
               CurrentExceptionText());
  }
}

namespace {

// Live components of obj implementing T (copied: a handler may change the object).
template <class T>
std::vector<std::pair<Component*, T*>> HandlersOn(GameObject* obj) {
  // Handlers are found by dynamic_cast, so a component takes part just by inheriting the
  // interface. A null or dying object has none.
  std::vector<std::pair<Component*, T*>> out;
  if (!obj || obj->destroying()) return out;
  for (auto& c : obj->components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) out.push_back({c.get(), t});
  return out;
}

// The object, from start upwards, with a live handler of T.
template <class T>
GameObject* HandlerObject(GameObject* start) {
  // An object whose handlers are all disabled is passed over, which lets a parent take the event
  // instead.
  for (GameObject* o = start; o;
       o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (!HandlersOn<T>(o).empty()) return o;
  return nullptr;
}

// Calls f on the handlers of obj itself, without going on to its parents. The list is taken
// beforehand, so each component is checked again just before its call: an earlier handler may have
// disabled or destroyed it. The result is true when there were handlers at the start, even if none
// was left to run.
template <class T, class F>
bool Execute(Engine& engine, GameObject* obj, const char* hook, F&& f) {
  auto hs = HandlersOn<T>(obj);
  for (auto& [c, h] : hs) {
    if (!c->Alive() || !c->isActiveAndEnabled()) continue;
    engine.SafeCall(c, hook, [&, h = h] { f(*h); });
  }
  return !hs.empty();
}

// Only the nearest object with a live handler gets the event. It is returned so that the caller
// can remember it; null means nobody took it.
template <class T, class F>
GameObject* ExecuteHierarchy(Engine& engine, GameObject* start, const char* hook, F&& f) {
  GameObject* target = HandlerObject<T>(start);
  if (target) Execute<T>(engine, target, hook, f);
  return target;
}

GameObject* Live(const Ref<GameObject>& r) { return r.get(); }

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

EventSystem& EventSystem::current() { return Engine::Current().Service<EventSystem>(); }

Vec2 EventSystem::screenSize() const {
  auto& in = engine_.Service<InputSystem>();
  return {float(in.screenWidth()), float(in.screenHeight())};
}

void EventSystem::BeginFrame() {
  // What shows only: a panel shown later is laid out by the next pass, before it draws.
  ui_layout::SyncTransforms(engine_, screenSize(), false);
  // Must follow the layout pass, because navigation compares the controls' screen positions.
  ReadController();
}

void EventSystem::Advance(double) {
  // For what the frame's updates changed or showed.
  ui_layout::SyncTransforms(engine_, screenSize(), false);
  if (!keyboardNavigation) return;
  auto& in = engine_.Service<InputSystem>();
  bool back = in.GetKey(Key::LeftShift) || in.GetKey(Key::RightShift);
  // Tab and the arrows step through a flat list of buttons, so Right and Down mean the same here.
  // Only the controller moves by direction.
  if (in.GetKeyDown(Key::Tab)) MoveFocus(back ? -1 : 1);
  if (in.GetKeyDown(Key::Right) || in.GetKeyDown(Key::Down)) MoveFocus(1);
  if (in.GetKeyDown(Key::Left) || in.GetKeyDown(Key::Up)) MoveFocus(-1);
  // Read after the moves, so Return in the same frame as an arrow presses the newly selected
  // button.
  if (in.GetKeyDown(Key::Return)) SubmitSelected();
}

void EventSystem::Render() { ui_layout::SyncTransforms(engine_, screenSize(), false); }

void EventSystem::SceneUnloading() {
  keyboardNavigation = false;
  // The scene's objects are about to go: forget presses and the selection without events.
  pointers_.clear();
  selected_ = nullptr;
  // Forgotten rather than destroyed: the outline goes away with the object that carries it.
  focusOutline_ = nullptr;
  focusVisible_ = false;
  for (bool& c : mouseCapturedByUi_) c = false;
}

std::vector<UiDrawItem> EventSystem::DrawList() const { return CollectUiDrawList(engine_, screenSize()); }

// ---------------------------------------------------------------- selection

void EventSystem::SetSelectedGameObject(GameObject* obj) {
  if (selecting_) return;  // a select handler selecting again would recurse
  if (obj == selected_.get()) return;
  // Covers both handler passes. A nested call is dropped, not queued, so the outer choice stands.
  selecting_ = true;
  GameObject* old = selected_.get();
  if (old) Execute<IDeselectHandler>(engine_, old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
  // Changed between the two events: OnDeselect still finds the old selection in place, OnSelect
  // the new one.
  selected_ = obj;
  if (obj) Execute<ISelectHandler>(engine_, obj, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

// ---------------------------------------------------------------- hit tests

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) const {
  auto items = DrawList();
  std::vector<GameObject*> out;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->worldSpace || !it->raycastTarget) continue;
    if (!UiItemContains(*it, screen)) continue;
    GameObject* o = it->graphic->gameObject();
    // An object with several graphics is listed once, at the place of its topmost one.
    if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
  }
  return out;
}

// The result is the object of the graphic that was hit, which may have no handler itself; callers
// search upwards from it.
GameObject* EventSystem::RaycastTop(Vec2 screen) const {
  auto items = DrawList();
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (!it->worldSpace && it->raycastTarget && UiItemContains(*it, screen)) return it->graphic->gameObject();
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return false;
  // Tests the last position this pointer reported, not a fresh one.
  return RaycastTop(it->second.data.position) != nullptr;
}

bool EventSystem::IsPointerDown(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down;
}

// ---------------------------------------------------------------- pointers

EventSystem::PointerState& EventSystem::Pointer(int id) {
  // An id not seen before gets a new state here, so fingers need no registration.
  auto& p = pointers_[id];
  p.data.pointerId = id;
  // Objects destroyed since the last event read as gone.
  p.data.pointerPress = Live(p.press);
  p.data.pointerDrag = Live(p.drag);
  p.data.pointerEnter = Live(p.enter);
  p.data.rawPointerPress = Live(p.rawPress);
  return p;
}

void EventSystem::UpdateHover(PointerState& p, GameObject* hit) {
  GameObject* old = p.enter.get();
  if (old == hit) return;
  // Exit from the old object and its parents that are not parents of the new one; enter the
  // new one and its parents up to the common ancestor.
  auto chain = [](GameObject* o) {
    std::vector<GameObject*> v;
    for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) v.push_back(o);
    return v;
  };
  // Both chains are taken before any handler runs, so a handler that moves objects in the
  // hierarchy does not change who is told.
  auto oldChain = chain(old), newChain = chain(hit);
  // The chains run from the object up to its root, so the first shared entry is the common
  // ancestor. Going from one child of a panel to another exits the first and enters the second,
  // and the panel hears nothing.
  for (GameObject* o : oldChain) {
    if (std::find(newChain.begin(), newChain.end(), o) != newChain.end()) break;
    Execute<IPointerExitHandler>(engine_, o, "OnPointerExit",
                                 [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
  }
  // Updated between the two loops: exit handlers still see the old object in the event data, enter
  // handlers the new one.
  p.enter = hit;
  p.data.pointerEnter = hit;
  for (GameObject* o : newChain) {
    if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) break;
    Execute<IPointerEnterHandler>(engine_, o, "OnPointerEnter",
                                  [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
  }
}

bool EventSystem::PointerDown(Vec2 screen, int pointerId, PointerButton button) {
  // A second down without an up first finishes the earlier press at the new position, with its up
  // event and the end of any drag.
  if (IsPointerDown(pointerId)) PointerUp(screen, pointerId);
  PointerState& p = Pointer(pointerId);
  PointerEventData& d = p.data;
  d.button = button;
  d.delta = screen - d.position;
  d.position = screen;
  d.pressPosition = screen;
  // Holds until the release, unless a drag of another object or CancelPointers takes it away.
  d.eligibleForClick = true;
  d.useDragThreshold = true;
  d.dragging = false;
  d.scrollDelta = {0, 0};

  GameObject* hit = RaycastTop(screen);
  UpdateHover(p, hit);

  ShowFocus(false);  // the pointer drives the UI again
  // Pressing anything that is not the selected element clears the selection.
  if (HandlerObject<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

  GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
      engine_, hit, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // A control that takes clicks but no down event still becomes the press target; otherwise the
  // release would have nothing to match.
  if (!press) press = HandlerObject<IPointerClickHandler>(hit);
  p.press = press;
  p.rawPress = hit;
  d.pointerPress = press;
  d.rawPointerPress = hit;

  // Looked up separately, since it may be another object: for a button on a draggable panel the
  // button is the press and the panel the drag, and the distance moved decides between them.
  GameObject* drag = HandlerObject<IDragHandler>(hit);
  p.drag = drag;
  d.pointerDrag = drag;
  if (drag)
    Execute<IInitializePotentialDragHandler>(
        engine_, drag, "OnInitializePotentialDrag",
        [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  // Set after the press handlers have run, so IsPointerDown is still false inside them.
  p.down = true;
  p.lastPosition = screen;
  // True for any hit, even one without a handler, so a plain panel also keeps the press from the
  // game.
  return hit != nullptr;
}

void EventSystem::ProcessMove(PointerState& p, Vec2 screen) {
  PointerEventData& d = p.data;
  // The delta runs from the previous event, while the drag threshold below is measured from the
  // press point.
  d.delta = screen - p.lastPosition;
  d.position = screen;
  p.lastPosition = screen;
  UpdateHover(p, RaycastTop(screen));
  if (!p.down) return;
  GameObject* drag = Live(p.drag);
  d.pointerDrag = drag;
  if (!drag) return;
  if (!d.dragging) {
    float dist = glm::length(screen - d.pressPosition);
    // Below the threshold no drag event is sent, so a slight wobble stays a click. Without
    // useDragThreshold the first move starts the drag.
    if (d.useDragThreshold && dist < pixelDragThreshold) return;
    Execute<IBeginDragHandler>(engine_, drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    // A drag of something else than the pressed control cancels its click.
    GameObject* press = Live(p.press);
    // When one object is both press and drag target it keeps its press, and can still be clicked
    // after being dragged.
    if (press && press != drag) {
      Execute<IPointerUpHandler>(engine_, press, "OnPointerUp",
                                 [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      p.press = nullptr;
      d.pointerPress = nullptr;
    }
  }
  Execute<IDragHandler>(engine_, drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerMove(Vec2 screen, int pointerId) {
  PointerState& p = Pointer(pointerId);
  ProcessMove(p, screen);
}

void EventSystem::PointerUp(Vec2 screen, int pointerId) {
  PointerState& p = Pointer(pointerId);
  // An up with no press behind it, such as one arriving after CancelPointers, counts as a plain
  // move.
  if (!p.down) {
    ProcessMove(p, screen);
    return;
  }
  // A release at a new place first updates hover and drag there, so the drag handler gets the
  // final position before the end.
  if (screen != p.lastPosition) ProcessMove(p, screen);
  PointerEventData& d = p.data;
  d.position = screen;
  GameObject* hit = RaycastTop(screen);
  GameObject* press = Live(p.press);
  // The up event goes to the pressed object wherever the pointer is now, so a control is released
  // even if the pointer slid off it.
  if (press)
    Execute<IPointerUpHandler>(engine_, press, "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  // A click needs the nearest click handler under the release to be the pressed object. Sliding
  // off a button cancels the click, while sliding from its label to its edge does not.
  GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit);
  if (press && press == clickTarget && d.eligibleForClick) {
    double now = engine_.time().unscaledTime;
    // Clicks less than 0.3 s apart add up: after a pause, clicks at 10.0, 10.2 and 10.6 s count 1,
    // 2 and 1. The count belongs to the pointer, not to the object clicked.
    d.clickCount = (now - d.clickTime < 0.3) ? d.clickCount + 1 : 1;
    d.clickTime = now;
    Execute<IPointerClickHandler>(engine_, press, "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  // Fetched only now because the up and click handlers may have destroyed it. The order of events
  // is up, click, end of drag.
  GameObject* drag = Live(p.drag);
  if (drag && d.dragging)
    Execute<IEndDragHandler>(engine_, drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  d.dragging = false;
  d.eligibleForClick = false;
  p.press = p.drag = p.rawPress = nullptr;
  d.pointerPress = d.pointerDrag = d.rawPointerPress = nullptr;
  p.down = false;
  // A lifted finger is no longer over anything; the mouse still is.
  if (pointerId != 0) UpdateHover(p, nullptr);
}

bool EventSystem::Scroll(Vec2 screen, Vec2 notches) {
  // The wheel belongs to pointer 0, the mouse. Hover and press are left alone, and false tells the
  // caller that nothing under the cursor scrolls.
  PointerState& p = Pointer(0);
  p.data.position = screen;
  p.data.scrollDelta = notches;
  GameObject* hit = RaycastTop(screen);
  return ExecuteHierarchy<IScrollHandler>(engine_, hit, "OnScroll",
                                          [&](IScrollHandler& h) { h.OnScroll(p.data); }) != nullptr;
}

void EventSystem::CancelPointers() {
  // Collected first because PointerUp runs handlers, which could change the map during the loop.
  std::vector<int> ids;
  for (auto& [id, p] : pointers_)
    if (p.down) ids.push_back(id);
  for (int id : ids) {
    PointerState& p = Pointer(id);
    p.data.eligibleForClick = false;  // a lifted pointer clicks nothing
    // Releasing at the last position adds no move, but the up and end-of-drag events still go out,
    // so no control stays held.
    PointerUp(p.lastPosition, id);
  }
  for (bool& c : mouseCapturedByUi_) c = false;
}

// ---------------------------------------------------------------- window mouse

void EventSystem::OnWindowMouseButton(MouseButton b, bool down, Vec2 windowPos) {
  auto& in = engine_.Service<InputSystem>();
  in.OnMouseUsed();
  // Window y grows downwards and UI y upwards: on a screen 1080 high, window y 100 becomes 980.
  Vec2 pos{windowPos.x, float(in.screenHeight()) - windowPos.y};
  in.SetMousePosition(pos);
  int i = int(b);
  if (i < 0 || i >= 3) return;
  // With the cursor locked the pointer is not on the UI: presses go to the game.
  bool uiPointer = b == MouseButton::Left && in.cursorLockState() != CursorLockMode::Locked;
  if (down) {
    if (uiPointer && PointerDown(pos, 0, PointerButton::Left)) {
      // Remembers which side took the down, so the matching up goes there too, even if the cursor
      // has been locked or has left the UI since.
      mouseCapturedByUi_[i] = true;
      return;
    }
    if (uiPointer) PointerUp(pos, 0);  // pressed nothing: end the empty press at once
    in.OnMouseButton(b, true);
  } else {
    if (mouseCapturedByUi_[i]) {
      mouseCapturedByUi_[i] = false;
      PointerUp(pos, 0);
      return;
    }
    in.OnMouseButton(b, false);
  }
}

void EventSystem::OnWindowMouseMotion(Vec2 windowPos, Vec2 windowDelta) {
  auto& in = engine_.Service<InputSystem>();
  in.OnMouseUsed();
  Vec2 pos{windowPos.x, float(in.screenHeight()) - windowPos.y};
  in.SetMousePosition(pos);
  bool locked = in.cursorLockState() == CursorLockMode::Locked;
  if (!locked) PointerMove(pos, 0);
  // The look axes follow the mouse while the cursor is locked, or while a button held
  // outside the UI drags (as a finger on the look area would).
  bool gameDrag = false;
  // Buttons captured by the UI do not count, so dragging a slider does not turn the view.
  for (int i = 0; i < 3; ++i)
    if (!mouseCapturedByUi_[i] && in.GetMouseButton(MouseButton(i))) gameDrag = true;
  if (locked || gameDrag) in.OnMouseMotion(windowDelta.x, windowDelta.y);
}

void EventSystem::OnWindowWheel(Vec2 windowPos, float notches) {
  auto& in = engine_.Service<InputSystem>();
  in.OnMouseUsed();
  Vec2 pos{windowPos.x, float(in.screenHeight()) - windowPos.y};
  if (in.cursorLockState() != CursorLockMode::Locked && Scroll(pos, {0, notches})) return;
  in.OnWheel(notches);
}

// ---------------------------------------------------------------- controller navigation

namespace {
constexpr double kStickRepeatDelay = 0.45, kStickRepeatEvery = 0.18;
}

void EventSystem::ReadController() {
  auto& in = engine_.Service<InputSystem>();
  if (in.cursorLockState() == CursorLockMode::Locked) {
    // With the direction forgotten, a stick still held when the cursor unlocks counts as a new
    // push.
    stickDir_ = -1;
    return;
  }
  using G = GamepadButton;
  const std::pair<G, NavDirection> pad[] = {{G::DPadUp, NavDirection::Up},
                                            {G::DPadDown, NavDirection::Down},
                                            {G::DPadLeft, NavDirection::Left},
                                            {G::DPadRight, NavDirection::Right}};
  for (auto& [b, d] : pad)
    if (in.GetPadButtonDown(b)) Navigate(d);
  // The stick moves once when pushed, then repeats while held.
  Vec2 v = in.MoveStick();
  int dir = -1;
  // Up to half deflection counts as centred. On a diagonal the larger axis wins, and a tie goes to
  // the vertical.
  if (glm::length(v) > 0.5f)
    dir = std::abs(v.x) > std::abs(v.y) ? int(v.x > 0 ? NavDirection::Right : NavDirection::Left)
                                        : int(v.y > 0 ? NavDirection::Up : NavDirection::Down);
  double now = engine_.time().unscaledTime;
  if (dir >= 0 && (dir != stickDir_ || now >= stickRepeatAt_)) {
    stickRepeatAt_ = now + (dir != stickDir_ ? kStickRepeatDelay : kStickRepeatEvery);
    Navigate(NavDirection(dir));
  }
  // Stored even when centred, as -1, so letting go and pushing again moves at once instead of
  // waiting for the repeat.
  stickDir_ = dir;
  if (in.GetPadButtonDown(G::A)) Submit();
  if (in.GetPadButtonDown(G::B)) Cancel();
}

bool EventSystem::Visible(GameObject* obj) const {
  auto* rt = obj->GetComponent<RectTransform>();
  if (!rt) return false;
  Vec2 s = screenSize();
  // Covered controls (under a popup) cannot take the focus: the topmost hit at the control's
  // centre must be the control or a part of it.
  for (GameObject* hit = RaycastTop(rt->ScreenRect(int(s.x), int(s.y)).center()); hit;
       hit = hit->transform().parent() ? hit->transform().parent()->gameObject() : nullptr)
    if (hit == obj) return true;
  return false;
}

std::vector<Selectable*> EventSystem::NavigableControls() const {
  std::vector<Selectable*> out;
  for (auto& item : DrawList()) {
    if (item.worldSpace) continue;
    GameObject* o = item.graphic->gameObject();
    auto* sel = o->GetComponent<Selectable>();
    if (!sel || !sel->CanBePressed()) continue;
    // Visible collects the draw list again for its hit test, so it comes after the cheaper checks.
    if (std::find(out.begin(), out.end(), sel) != out.end() || !Visible(o)) continue;
    out.push_back(sel);
  }
  return out;
}

// Moves the highlight to the selection, or removes it. Only an outline added here is kept in
// focusOutline_, so one that belongs to the object is never destroyed.
void EventSystem::ShowFocus(bool on) {
  if (!on || !selected_) {
    if (Component* c = focusOutline_.get()) engine_.Destroy(c);
    focusOutline_ = nullptr;
    focusVisible_ = false;
    return;
  }
  focusVisible_ = true;
  GameObject* obj = selected_.get();
  if (Component* c = focusOutline_.get(); c && c->gameObject() == obj) return;
  if (Component* c = focusOutline_.get()) engine_.Destroy(c);
  focusOutline_ = nullptr;
  if (obj->GetComponent<Outline>()) return;  // it has an outline of its own
  auto* outline = obj->AddComponent<Outline>();
  outline->effectColor = {1, 0.9f, 0.2f, 1};
  outline->effectDistance = {8, -8};
  outline->useGraphicAlpha = false;
  focusOutline_ = outline;
}

void EventSystem::Navigate(NavDirection d) {
  auto controls = NavigableControls();
  if (controls.empty()) return;
  Vec2 s = screenSize();
  auto centre = [&](Selectable* c) {
    return RectOf(c->gameObject()).ScreenRect(int(s.x), int(s.y)).center();
  };
  GameObject* cur = selected_.get();
  auto it =
      std::find_if(controls.begin(), controls.end(), [&](Selectable* c) { return c->gameObject() == cur; });
  Selectable* next = nullptr;
  if (it == controls.end()) {
    // Nothing focused yet: the top-left control.
    for (Selectable* c : controls) {
      Vec2 p = centre(c);
      // Centres within 1 pixel of each other in height count as one row, where the leftmost wins.
      // Larger y is higher up.
      if (!next || p.y > centre(next).y + 1 || (std::abs(p.y - centre(next).y) <= 1 && p.x < centre(next).x))
        next = c;
    }
  } else {
    Vec2 from = centre(*it);
    Vec2 dir = d == NavDirection::Up     ? Vec2(0, 1)
               : d == NavDirection::Down ? Vec2(0, -1)
               : d == NavDirection::Left ? Vec2(-1, 0)
                                         : Vec2(1, 0);
    float best = 0;
    for (Selectable* c : controls) {
      if (c == *it) continue;
      Vec2 off = centre(c) - from;
      float along = glm::dot(off, dir);
      // Drops controls that are level with the current one or behind it, seen along the direction
      // of travel.
      if (along <= 1) continue;
      // The cross product with a unit direction gives the sideways distance.
      float across = std::abs(off.x * dir.y - off.y * dir.x);
      // Going right, a control 100 ahead and level scores 100. One 60 ahead but 40 to the side
      // scores 140 and loses.
      float score = along + 2 * across;  // straight ahead beats nearer but off to the side
      if (!next || score < best) next = c, best = score;
    }
    if (!next) next = *it;  // nothing further that way: stay
  }
  // Comes before ShowFocus, which outlines whatever is selected at that moment.
  SetSelectedGameObject(next->gameObject());
  ShowFocus(true);
}

void EventSystem::Submit() {
  GameObject* cur = selected_.get();
  auto* sel = cur ? cur->GetComponent<Selectable>() : nullptr;
  // Tested at every press, since a popup may have covered the selection, or something disabled it,
  // after it was chosen.
  if (!sel || !sel->CanBePressed() || !Visible(cur)) {
    Navigate(NavDirection::Down);  // nothing to press yet: show where the focus starts
    return;
  }
  try {
    Click(cur);
  } catch (const UiError&) {
    // A control that takes no clicks (a slider): A does nothing there.
  }
  // The click may have moved the selection or destroyed the object. The selection is compared
  // first, so cur is not read once the reference has let go of it.
  if (selected_.get() == cur && cur->Alive() && !cur->destroying()) ShowFocus(true);
}

void EventSystem::Cancel() {
  auto items = DrawList();
  // Searched from the top, so with stacked panels the front one's back button is pressed. At most
  // one is tried per call, even if its click is refused.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (it->worldSpace) continue;
    GameObject* o = it->graphic->gameObject();
    auto* back = o->GetComponent<BackButton>();
    auto* sel = o->GetComponent<Selectable>();
    if (!back || !back->isActiveAndEnabled() || !sel || !sel->CanBePressed() || !Visible(o)) continue;
    try {
      Click(o);
    } catch (const UiError&) {
    }
    return;
  }
}

// ---------------------------------------------------------------- direct presses

namespace {
std::string Describe(GameObject* obj) { return "'" + obj->Path() + "'"; }
}  // namespace

// Sends a click without a pointer: the object is selected and gets OnPointerClick, but no down or
// up. Every refusal throws UiError before the selection or any handler is touched.
void EventSystem::Click(GameObject* obj) {
  if (!obj || !obj->Alive() || obj->destroying()) throw UiError("no such object to click");
  if (!obj->activeInHierarchy()) throw UiError(Describe(obj) + " is not active");
  auto handlers = HandlersOn<IPointerClickHandler>(obj);
  if (handlers.empty()) {
    if (obj->GetComponent<Selectable>()) throw UiError(Describe(obj) + " has its control disabled");
    throw UiError(Describe(obj) + " has no control that takes clicks");
  }
  for (auto& [c, h] : handlers)
    if (auto* s = dynamic_cast<Selectable*>(c); s && !s->IsInteractable())
      throw UiError(Describe(obj) + " is not interactable");
  auto* rt = obj->GetComponent<RectTransform>();
  Vec2 s = screenSize();
  Vec2 center{0, 0};
  if (rt) center = rt->ScreenRect(int(s.x), int(s.y)).center();
  // Inside a canvas, only what a pointer could reach at the control's centre takes the click:
  // a hidden canvas, a popup over it or a mask cutting it off stop it as they stop a finger.
  if (Canvas* canvas = rt ? rt->canvas() : nullptr) {
    if (!canvas->IsVisible()) throw UiError(Describe(obj) + " is on a canvas that is not shown");
    GameObject* hit = RaycastTop(center);
    // The hit may be a label inside the control, so its nearest click handler is compared, not the
    // hit itself.
    GameObject* target = HandlerObject<IPointerClickHandler>(hit);
    if (target != obj) {
      if (!hit) throw UiError(Describe(obj) + " is off screen or hidden by a mask");
      throw UiError(Describe(obj) + " is covered by '" + hit->Path() + "'");
    }
  }
  // Selecting before the click lets a click handler move the selection elsewhere and have that
  // stick.
  SetSelectedGameObject(obj);
  PointerEventData d;
  d.button = PointerButton::Left;
  if (rt) d.position = d.pressPosition = center;
  d.pointerPress = d.rawPointerPress = d.pointerEnter = obj;
  d.eligibleForClick = true;
  d.clickCount = 1;
  d.clickTime = engine_.time().unscaledTime;
  Execute<IPointerClickHandler>(engine_, obj, "OnPointerClick",
                                [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
}

std::vector<GameObject*> EventSystem::ReachableButtons() const {
  // Filled in draw order, which is the order MoveFocus steps through.
  std::vector<GameObject*> out;
  Vec2 s = screenSize();
  for (const UiDrawItem& item : DrawList()) {
    if (item.worldSpace || !item.raycastTarget) continue;
    GameObject* o = item.graphic->gameObject();
    auto* b = o->GetComponent<Button>();
    if (!b || !b->CanBePressed() || std::find(out.begin(), out.end(), o) != out.end()) continue;
    Vec2 c = RectOf(o).ScreenRect(int(s.x), int(s.y)).center();
    if (HandlerObject<IPointerClickHandler>(RaycastTop(c)) == o) out.push_back(o);
  }
  return out;
}

void EventSystem::MoveFocus(int step) {
  auto buttons = ReachableButtons();
  if (buttons.empty()) return;
  auto it = std::find(buttons.begin(), buttons.end(), selected_.get());
  int n = int(buttons.size());
  // With 5 buttons, one step on from index 4 gives 0, and one back from 0 gives (-1 + 5) % 5 = 4;
  // n is added because % keeps the sign. A selection not in the list starts at the first or last
  // button.
  int next = it == buttons.end() ? (step > 0 ? 0 : n - 1) : ((int(it - buttons.begin()) + step) % n + n) % n;
  SetSelectedGameObject(buttons[std::size_t(next)]);
}

bool EventSystem::SubmitSelected() {
  GameObject* o = selected_.get();
  if (!o) return false;
  auto buttons = ReachableButtons();
  // Only reachable buttons qualify, so Return does nothing on another kind of control or on a
  // covered button.
  if (std::find(buttons.begin(), buttons.end(), o) == buttons.end()) return false;
  try {
    Click(o);
  } catch (const UiError&) {
    return false;
  }
  return true;
}

// Sends only the down event, straight to obj, with no hit test or selection. No pointer state
// records it, so CancelPointers will not end it: the caller must follow with PressUp.
void EventSystem::PressDown(GameObject* obj) {
  if (!obj || !obj->Alive() || obj->destroying()) throw UiError("no such object to press");
  if (!obj->activeInHierarchy()) throw UiError(Describe(obj) + " is not active");
  PointerEventData d;
  d.pointerPress = d.rawPointerPress = obj;
  Execute<IPointerDownHandler>(engine_, obj, "OnPointerDown",
                               [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

// Throws if the object was destroyed or deactivated since PressDown, so a caller must expect
// UiError here too.
void EventSystem::PressUp(GameObject* obj) {
  if (!obj || !obj->Alive() || obj->destroying()) throw UiError("no such object to release");
  if (!obj->activeInHierarchy()) throw UiError(Describe(obj) + " is not active");
  PointerEventData d;
  d.pointerPress = d.rawPointerPress = obj;
  Execute<IPointerUpHandler>(engine_, obj, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
}

}  // namespace eng
