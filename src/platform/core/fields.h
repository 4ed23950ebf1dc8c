#pragma once
// Every component lists its public fields once through a visitor; the driver's peek/poke, a
// future inspector and the content loader all read and write fields through it.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace eng {

class GameObject;
class Component;

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, int& v) = 0;
  virtual void Visit(const char* name, float& v) = 0;
  virtual void Visit(const char* name, double& v) = 0;
  virtual void Visit(const char* name, bool& v) = 0;
  virtual void Visit(const char* name, std::string& v) = 0;
  virtual void Visit(const char* name, Vec3& v) = 0;
  virtual void Visit(const char* name, Vec4& v) {}
  // References are shown as the target's object path (read only).
  virtual void VisitObject(const char* name, const GameObject* target) = 0;
  // Lists are shown by their length (read only).
  virtual void VisitCount(const char* name, std::size_t count) = 0;

  // A computed or mirrored value: shown like a field, refused by writers (poke, loaders).
  template <class T>
  void VisitReadOnly(const char* name, T value) {
    bool was = readOnly_;
    readOnly_ = true;
    Visit(name, value);
    readOnly_ = was;
  }
  // True while the field being visited is read only.
  bool readOnly() const { return readOnly_; }

  // Enumerations travel as their numeric value.
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void Visit(const char* name, E& e) {
    int v = int(e);
    Visit(name, v);
    e = E(v);
  }
  void Visit(const char* name, long& v) {
    int i = int(v);
    Visit(name, i);
    v = i;
  }
  template <class T>
  void Visit(const char* name, Ref<T>& r) {
    VisitObject(name, OwnerOf(r.get()));
  }
  template <class T>
  void Visit(const char* name, T* const& p) {
    VisitObject(name, OwnerOf(p));
  }
  template <class T>
  void Visit(const char* name, std::vector<T>& list) {
    VisitCount(name, list.size());
  }

  static const GameObject* OwnerOf(const GameObject* o) { return o; }
  static const GameObject* OwnerOf(const Component* c);
  // An object or component reached through an interface it implements.
  static const GameObject* OwnerOfObject(const Object* o);
  template <class T>
  static const GameObject* OwnerOf(const T* p) {
    if constexpr (std::is_base_of_v<Component, T>) {
      return OwnerOf(static_cast<const Component*>(p));
    } else if constexpr (std::is_base_of_v<GameObject, T>) {
      return static_cast<const GameObject*>(p);
    } else if constexpr (std::is_polymorphic_v<T>) {
      return OwnerOfObject(dynamic_cast<const Object*>(p));
    } else {
      return nullptr;
    }
  }

 private:
  bool readOnly_ = false;
};

// Static fields of a component type, listed by the type's own function.
using StaticFieldLister = std::function<void(FieldVisitor&)>;
void RegisterStaticFields(const std::string& typeName, StaticFieldLister lister);
// nullptr when the type has no static fields.
const StaticFieldLister* FindStaticFields(const std::string& typeName);

// Process-wide state of the game (a static counter, a static `Instance`) belongs to one run of
// an engine: every new Engine puts it back to its starting value, so nothing of one engine's run
// reaches the next (tests create many engines in one process).
void RegisterStaticReset(void (*reset)());
void ResetStatics();

}  // namespace eng

// Next to a class with a static member: ENG_RESET_WITH_ENGINE(DinoCountScript, dinoCount, 0);
// the value is left out for a default one ({}: an empty reference).
#define ENG_RESET_WITH_ENGINE(Type, member, ...)                          \
  [[maybe_unused]] inline const bool Type##_##member##_resetsWithEngine = \
      (::eng::RegisterStaticReset([] { Type::member = decltype(Type::member){__VA_ARGS__}; }), true)

// In a component's .cpp: ENG_STATIC_FIELDS(ScoreCounter) { v.Visit("score",
// ScoreCounter::score); }
#define ENG_STATIC_FIELDS(Type)                                       \
  static void Type##_ListStatics(::eng::FieldVisitor& v);             \
  [[maybe_unused]] static const bool Type##_staticsRegistered =       \
      (::eng::RegisterStaticFields(#Type, Type##_ListStatics), true); \
  static void Type##_ListStatics(::eng::FieldVisitor& v)
