#pragma once
// Behaviour components: the unit of game code. Hooks are named after when they run.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace eng {

class GameObject;
class Transform;
class Engine;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object active in the hierarchy, with its enable hook run.
  bool isActiveAndEnabled() const { return live_; }
  bool started() const { return started_; }

  // The type's name as game code spells it ("GameManagerScript").
  virtual const char* TypeName() const = 0;
  // Lists the public fields, in declaration order.
  virtual void VisitFields(FieldVisitor& v) {}

  // Lifecycle hooks.
  virtual void OnCreate() {}       // once, when its object first becomes active
  virtual void OnEnable() {}       // each time it becomes enabled and active
  virtual void OnStart() {}        // once, on the frame after it became live, before OnUpdate
  virtual void OnFixedUpdate() {}  // every fixed step
  virtual void OnUpdate() {}       // every frame
  virtual void OnLateUpdate() {}   // every frame, after all OnUpdate calls and routines
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnAppPause(bool paused) {}

  // Timed routines; deactivating the object stops them, disabling the component does not.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls of an exposed method by name, on game time.
  void Invoke(const std::string& method, double seconds);
  void InvokeRepeating(const std::string& method, double seconds, double rate);
  void CancelInvoke(const std::string& method = "");
  bool IsInvoking(const std::string& method = "") const;

  // Methods reachable by name (delayed calls, messages, buttons). Returns false when the
  // component has no such method.
  bool CallMethod(std::string_view method, const std::any& arg = {});
  bool HasMethod(std::string_view method) const;

 protected:
  void Expose(std::string name, std::function<void()> fn);
  void Expose(std::string name, std::function<void(const std::any&)> fn);

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awake_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  std::vector<std::pair<std::string, std::function<void(const std::any&)>>> methods_;
};

// The component behind a small interface it implements for another subsystem (nullptr for none).
template <class I>
Component* ComponentOf(I* i) {
  return dynamic_cast<Component*>(i);
}

}  // namespace eng

// Inside a component class: names the type for the driver, logs and finds by type.
#define ENG_COMPONENT(Type)                                   \
 public:                                                      \
  static constexpr const char* kTypeName = #Type;             \
  const char* TypeName() const override { return kTypeName; } \
                                                              \
 private:
