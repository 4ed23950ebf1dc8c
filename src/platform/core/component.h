#pragma once
// Behaviour components: the unit of game code. Hooks are named after when they run.
#include <any>
#include <cstddef>
#include <cstdint>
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

// Argument types of the operations a component exposes by name. One table serves buttons,
// messages, delayed calls and tools (the driver's `call`).
// Any: the operation takes the std::any itself and reads it as it likes.
enum class ArgType { Int, Float, Bool, String, Vec3, Object, Any };
const char* ArgTypeName(ArgType t);

template <class T>
constexpr ArgType ArgTypeOf() {
  if constexpr (std::is_same_v<T, std::any>)
    return ArgType::Any;
  else if constexpr (std::is_same_v<T, bool>)
    return ArgType::Bool;
  else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
    return ArgType::Int;
  else if constexpr (std::is_floating_point_v<T>)
    return ArgType::Float;
  else if constexpr (std::is_same_v<T, Vec3>)
    return ArgType::Vec3;
  else if constexpr (std::is_pointer_v<T>)
    return ArgType::Object;
  else
    return ArgType::String;
}

// An operation with declared argument types. Arguments arrive as std::any; numbers are converted
// to the declared type, an Object argument may come as the GameObject* it names.
struct Operation {
  std::string name;
  std::vector<ArgType> args;
  std::function<void(const std::vector<std::any>&)> fn;
};

// The transform of an object, for operations that take one (defined with GameObject).
Transform* TransformOfObject(GameObject* o);

// The per-frame hooks, as bits: which of them a component type overrides.
enum FrameHook : unsigned { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kEveryFrameHook = 7 };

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
  // The per-frame hooks this type overrides (FrameHook bits); the frame visits only those.
  virtual unsigned FrameHooks() const { return kEveryFrameHook; }

  // Timed routines; deactivating the object stops them, disabling the component does not.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls of an exposed method by name, on game time.
  void Invoke(const std::string& method, double seconds);
  void InvokeRepeating(const std::string& method, double seconds, double rate);
  void CancelInvoke(const std::string& method = "");
  bool IsInvoking(const std::string& method = "") const;

  // Calls an exposed operation by name with at most one argument (delayed calls, messages,
  // buttons). Returns false when the component has no such operation; throws when the argument
  // does not fit its declared type.
  bool CallMethod(std::string_view method, const std::any& arg = {});
  bool HasMethod(std::string_view method) const { return FindOperation(method) != nullptr; }

  // Every operation exposed by name, with its argument types.
  const std::vector<Operation>& operations() const { return operations_; }
  const Operation* FindOperation(std::string_view name) const;

 protected:
  // Exposes an operation by name: a member function, or a callable taking int, float, bool,
  // std::string, Vec3, an enum (passed as its integer) or an object pointer. Exposing a name
  // again replaces the earlier entry.
  template <class F>
  void Expose(std::string name, F fn) {
    if constexpr (std::is_member_function_pointer_v<F>) {
      ExposeMember(std::move(name), fn);
    } else {
      ExposeCallable(std::move(name), std::function(std::move(fn)));
    }
  }
  // The same with the argument types spelled out: Expose<int>("SetPage", [..](int i) {..}).
  template <class... A>
  void Expose(std::string name, std::type_identity_t<std::function<void(A...)>> fn) {
    ExposeCallable(std::move(name), std::move(fn));
  }
  // The same table under its older name.
  template <class F>
  void ExposeOperation(std::string name, F fn) {
    Expose(std::move(name), std::move(fn));
  }
  template <class... A>
  void ExposeOperation(std::string name, std::type_identity_t<std::function<void(A...)>> fn) {
    ExposeCallable(std::move(name), std::move(fn));
  }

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
  std::uint64_t attachOrder_ = 0;  // its place in the frame's hook order
  std::vector<Operation> operations_;

  void AddOperation(Operation op);
  [[noreturn]] static void BadArgument(const std::any& a, ArgType want);

  template <class C, class R, class... A>
  void ExposeMember(std::string name, R (C::*m)(A...)) {
    C* self = static_cast<C*>(this);
    ExposeCallable(std::move(name), std::function<void(A...)>([self, m](A... a) { (self->*m)(a...); }));
  }
  template <class R, class... A>
  void ExposeCallable(std::string name, std::function<R(A...)> f) {
    Operation op{std::move(name), {ArgTypeOf<std::decay_t<A>>()...}, {}};
    op.fn = [f = std::move(f)](const std::vector<std::any>& args) {
      CallWith<A...>(f, args, std::index_sequence_for<A...>{});
    };
    AddOperation(std::move(op));
  }

  template <class T>
  static T NumberAs(const std::any& a) {
    if (auto* i = std::any_cast<int>(&a)) return T(*i);
    if (auto* l = std::any_cast<long>(&a)) return T(*l);
    if (auto* f = std::any_cast<float>(&a)) return T(*f);
    if (auto* d = std::any_cast<double>(&a)) return T(*d);
    if (auto* b = std::any_cast<bool>(&a)) return T(*b);
    BadArgument(a, ArgTypeOf<T>());
  }
  template <class T>
  static std::decay_t<T> ArgAs(const std::any& a) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, std::any>) return a;
    if (auto* exact = std::any_cast<D>(&a)) return *exact;
    if constexpr (std::is_enum_v<D>) {
      return D(NumberAs<int>(a));
    } else if constexpr (std::is_arithmetic_v<D>) {
      return NumberAs<D>(a);
    } else if constexpr (std::is_same_v<D, Transform*>) {
      if (auto* o = std::any_cast<GameObject*>(&a)) return TransformOfObject(*o);
      BadArgument(a, ArgType::Object);
    } else if constexpr (std::is_same_v<D, std::string>) {
      if (auto* c = std::any_cast<const char*>(&a)) return *c;
      BadArgument(a, ArgType::String);
    } else {
      BadArgument(a, ArgTypeOf<D>());
    }
  }
  template <class... A, class F, std::size_t... I>
  static void CallWith(const F& f, const std::vector<std::any>& args, std::index_sequence<I...>) {
    f(ArgAs<A>(args.at(I))...);
  }
};

// The component behind a small interface it implements for another subsystem (nullptr for none).
template <class I>
Component* ComponentOf(I* i) {
  return dynamic_cast<Component*>(i);
}

}  // namespace eng

namespace eng {
// FrameHook bits of the hooks whose member pointer types are not Component's own.
template <class Fixed, class Update, class Late>
constexpr unsigned FrameHookMask() {
  using Inherited = void (Component::*)();
  return (std::is_same_v<Fixed, Inherited> ? 0u : unsigned(kFixedUpdateHook)) |
         (std::is_same_v<Update, Inherited> ? 0u : unsigned(kUpdateHook)) |
         (std::is_same_v<Late, Inherited> ? 0u : unsigned(kLateUpdateHook));
}
}  // namespace eng

// Inside a component class: names the type for the driver, logs and finds by type, and tells
// the frame which per-frame hooks it has.
#define ENG_COMPONENT(Type)                                                                \
 public:                                                                                   \
  static constexpr const char* kTypeName = #Type;                                          \
  const char* TypeName() const override { return kTypeName; }                              \
  unsigned FrameHooks() const override {                                                   \
    return ::eng::FrameHookMask<decltype(&Type::OnFixedUpdate), decltype(&Type::OnUpdate), \
                                decltype(&Type::OnLateUpdate)>();                          \
  }                                                                                        \
                                                                                           \
 private:
