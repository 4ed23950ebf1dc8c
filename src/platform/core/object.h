#pragma once
// Base of everything that lives in a scene, and the reference type that notices destruction.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/errors.h"

namespace eng {

// Shared between an object and every reference to it; cleared when the object is destroyed,
// so a stale reference reads as missing instead of dangling.
struct Liveness {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint64_t InstanceId() const { return id_; }
  const std::shared_ptr<Liveness>& Life() const { return life_; }
  bool Alive() const { return life_->alive; }

 protected:
  void MarkDead() { life_->alive = false; }
  friend class Engine;

 private:
  std::uint64_t id_;
  std::shared_ptr<Liveness> life_;
};

// The liveness of whatever object p is part of: p itself, or, for a small interface a component
// implements for another subsystem, the component behind it (none when it is not an object).
template <class T>
std::shared_ptr<Liveness> LifeOf(T* p) {
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<Object, T>) {
    return p->Life();
  } else {
    static_assert(std::is_polymorphic_v<T>,
                  "a reference needs an object or an interface with a virtual destructor");
    const Object* o = dynamic_cast<const Object*>(p);
    return o ? o->Life() : nullptr;
  }
}

// A reference to a scene object, a component or an interface a component implements. Reads as
// null once its target is destroyed; -> on a null or stale reference throws MissingReference.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(LifeOf(p)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(LifeOf(o.get())) {}

  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  operator T*() const { return get(); }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* Checked() const {
    T* p = get();
    if (!p) throw MissingReference("reference to a missing or destroyed object");
    return p;
  }
  T* ptr_ = nullptr;
  std::shared_ptr<Liveness> life_;
};

// Dereference a raw pointer the way a reference would: throw when it is null.
template <class T>
T& Need(T* p, const char* what = "object") {
  if (!p) throw MissingReference(std::string("missing ") + what);
  return *p;
}

}  // namespace eng
