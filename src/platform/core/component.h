#pragma once
// Behaviour components: the unit of game code. Hooks are named after when they run.
#include <any>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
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

// Argument types of operations a component exposes to tools (the driver's `call`).
enum class ArgType { Int, Float, Bool, String };
const char* ArgTypeName(ArgType t);

template <class T>
constexpr ArgType ArgTypeOf() {
  if constexpr (std::is_same_v<T, bool>)
    return ArgType::Bool;
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
    return ArgType::Int;
  else if constexpr (std::is_floating_point_v<T>)
    return ArgType::Float;
  else
    return ArgType::String;
}

// An operation with declared argument types; the arguments arrive as std::any holding int,
// float, bool or std::string, as declared.
struct Operation {
  std::string name;
  std::vector<ArgType> args;
  std::function<void(const std::vector<std::any>&)> fn;
};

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

  // The type's name as its code spells it ("ModelRenderer").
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

  // Operations with typed arguments, for tools that call them by name.
  const std::vector<Operation>& operations() const { return operations_; }
  const Operation* FindOperation(std::string_view name) const;

 protected:
  // Declares an operation; `fn` takes int, float, bool, std::string (or an enum, passed as
  // its integer) arguments.
  template <class... A>
  void ExposeOperation(std::string name, std::type_identity_t<std::function<void(A...)>> fn) {
    Operation op{std::move(name), {ArgTypeOf<std::decay_t<A>>()...}, {}};
    op.fn = [f = std::move(fn)](const std::vector<std::any>& args) {
      CallWith(f, args, std::index_sequence_for<A...>{});
    };
    operations_.push_back(std::move(op));
  }
  // The same for a member function of the component.
  template <class C, class... A>
  void ExposeOperation(std::string name, void (C::*m)(A...)) {
    C* self = static_cast<C*>(this);
    ExposeOperation<A...>(std::move(name),
                          std::function<void(A...)>([self, m](A... a) { (self->*m)(a...); }));
  }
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
  std::vector<Operation> operations_;

  template <class T>
  static std::decay_t<T> ArgAs(const std::any& a) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>)
      return std::any_cast<bool>(a);
    else if constexpr (std::is_enum_v<D>)
      return D(std::any_cast<int>(a));
    else if constexpr (std::is_integral_v<D>)
      return D(std::any_cast<int>(a));
    else if constexpr (std::is_floating_point_v<D>)
      return D(std::any_cast<float>(a));
    else
      return std::any_cast<std::string>(a);
  }
  template <class F, std::size_t... I>
  static void CallWith(const F& f, const std::vector<std::any>& args, std::index_sequence<I...>) {
    f(ArgAs<std::tuple_element_t<I, typename FnArgs<F>::type>>(args.at(I))...);
  }
  template <class F>
  struct FnArgs;
  template <class... A>
  struct FnArgs<std::function<void(A...)>> {
    using type = std::tuple<A...>;
  };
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
