/*
 * Reads and writes component fields by name through the visitor method that components already
 * implement. Set, the getters and Need all send an Access through VisitFields and judge success by
 * whether the visit filled its value; Need turns a miss into an exception. A name listed under an
 * unsuitable type counts as a miss, just like an absent one.
 */
#include "gameplay/component_fields.h"

#include <string>

#include "platform/core/errors.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"

namespace fields {

namespace {

// Visits the fields and reads or writes the one named, when its type matches.
template <class T>
class Access : public eng::FieldVisitor {
 public:
  // The write pointer is null for a read. Neither it nor the name is copied, so both must outlive
  // the visit.
  Access(std::string_view name, T* write) : name_(name), write_(write) {}
  std::optional<T> value;

  void Visit(const char* n, int& v) override { Take(n, v); }
  void Visit(const char* n, float& v) override { Take(n, v); }
  void Visit(const char* n, double& v) override { Take(n, v); }
  void Visit(const char* n, bool& v) override { Take(n, v); }
  void Visit(const char* n, std::string& v) override {}
  void Visit(const char* n, eng::Vec3& v) override {}
  void VisitObject(const char*, const eng::GameObject*) override {}
  void VisitCount(const char*, std::size_t) override {}

 private:
  template <class U>
  void Take(const char* n, U& v) {
    // A filled value also marks the field as found, so the first fitting match wins. The names are
    // compared as text, not as pointers.
    if (value || name_ != n) return;
    if constexpr (std::is_same_v<T, U>) {
      if (write_) v = *write_;
      value = v;
    } else if constexpr (std::is_same_v<T, float> && std::is_same_v<U, double>) {
      // A float request also fits a double field: 2.5f is widened for the write and the result
      // narrowed back to float. An int field does not fit a float request.
      if (write_) v = *write_;
      value = float(v);
    }
  }
  std::string_view name_;
  T* write_;
};

template <class T>
bool Write(eng::Component& c, std::string_view field, T value) {
  Access<T> a(field, &value);
  c.VisitFields(a);
  return a.value.has_value();
}

template <class T>
std::optional<T> Read(eng::Component& c, std::string_view field) {
  Access<T> a(field, nullptr);
  c.VisitFields(a);
  return a.value;
}

[[noreturn]] void NoField(eng::Component& c, std::string_view field) {
  throw eng::MissingReference(std::string(c.TypeName()) + " has no field " + std::string(field));
}

}  // namespace

eng::Component* Find(const eng::GameObject* obj, std::string_view typeName) {
  return obj ? obj->GetComponentByTypeName(typeName) : nullptr;
}

bool Set(eng::Component& c, std::string_view field, int value) { return Write(c, field, value); }
bool Set(eng::Component& c, std::string_view field, float value) { return Write(c, field, value); }
bool Set(eng::Component& c, std::string_view field, bool value) { return Write(c, field, value); }
std::optional<int> GetInt(eng::Component& c, std::string_view field) { return Read<int>(c, field); }
std::optional<float> GetFloat(eng::Component& c, std::string_view field) { return Read<float>(c, field); }
std::optional<bool> GetBool(eng::Component& c, std::string_view field) { return Read<bool>(c, field); }

void Need(eng::Component& c, std::string_view field, int value) {
  if (!Set(c, field, value)) NoField(c, field);
}
void Need(eng::Component& c, std::string_view field, float value) {
  if (!Set(c, field, value)) NoField(c, field);
}
void Need(eng::Component& c, std::string_view field, bool value) {
  if (!Set(c, field, value)) NoField(c, field);
}

void Call(eng::Component& c, std::string_view method, const std::any& arg) {
  if (!c.CallMethod(method, arg))
    throw eng::MissingReference(std::string(c.TypeName()) + " has no method " + std::string(method));
}

}  // namespace fields
