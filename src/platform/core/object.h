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

// A reference to a scene object or component. Reads as null once its target is destroyed;
// -> on a null or stale reference throws MissingReference.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p), life_(p ? p->Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.get()->Life() : nullptr) {}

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
