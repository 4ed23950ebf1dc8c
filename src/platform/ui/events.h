#pragma once
// UI events: listener lists (a button's onClick, a slider's onValueChanged) and the pointer
// and drag handler interfaces that components implement to hear the EventSystem.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace eng {

class GameObject;

// An ordered list of listeners. Invoke calls them in the order they were added; a listener
// that throws is logged and the rest still run. Listeners added or removed while it runs take
// effect from the next Invoke.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = std::uint64_t;

  ListenerId AddListener(Listener fn) {
    ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->id == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& l : copy) RunListener([&] { l.fn(args...); });
  }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
};

// Runs one listener, writing what it throws to the engine log (with the innermost
// ListenerScope's description).
void RunListener(const std::function<void()>& fn) noexcept;

// Names, for the log, whose listeners are running ("Button.onClick on 'Canvas/NextBtn'").
class ListenerScope {
 public:
  explicit ListenerScope(std::string where);
  ~ListenerScope();
  ListenerScope(const ListenerScope&) = delete;
  ListenerScope& operator=(const ListenerScope&) = delete;
  static const std::string* Current();

 private:
  std::string where_;
  const ListenerScope* outer_;
};

enum class PointerButton { Left, Right, Middle };

// What a pointer handler is told. Positions are screen pixels, origin bottom-left, y up.
struct PointerEventData {
  int pointerId = 0;  // 0 = mouse or first finger
  PointerButton button = PointerButton::Left;
  Vec2 position{0, 0};                 // now
  Vec2 delta{0, 0};                    // since the previous event of this pointer
  Vec2 pressPosition{0, 0};            // where it went down
  Vec2 scrollDelta{0, 0};              // wheel notches (scroll events)
  GameObject* pointerEnter = nullptr;  // the raycast hit under the pointer
  GameObject* pointerPress = nullptr;  // the object that will get the click
  GameObject* pointerDrag = nullptr;   // the object that gets the drag events
  GameObject* rawPointerPress = nullptr;
  bool dragging = false;
  bool eligibleForClick = false;
  bool useDragThreshold = true;  // a potential-drag handler may turn it off
  int clickCount = 0;
  double clickTime = 0;  // real time of the last click
};

// Interfaces a component implements to receive events. The EventSystem sends each event to
// every live component implementing it on the nearest object, from the hit upwards, that has
// one.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent on pointer down to the object that would be dragged, before any movement.
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
// Selection changes (EventSystem::SetSelectedGameObject).
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

}  // namespace eng
