/*
 * Reads and writes component fields by name and type without knowing the component's class. A
 * OneField visitor goes through the component's VisitFields, takes the first entry that matches
 * and passes over the rest; reading and writing differ only in whether it carries a value. The
 * other functions find a component by its type name, on one object or up its parents, and cast it
 * to the camera rig.
 */
#include "weapons/peer_fields.h"

#include <string>

#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "weapons/creature_camera_rig.h"

namespace weapons {
namespace {

// Visits one named field of one type, reading it and optionally writing it.
template <class T>
class OneField : public eng::FieldVisitor {
 public:
  // Keeps a view of the name and a bare pointer to the value, so both must outlive the visitor.
  // Here it lives within a single call.
  OneField(std::string_view name, const T* write) : name_(name), write_(write) {}
  std::optional<T> found;

  void Visit(const char* n, int& v) override { Take(n, v); }
  void Visit(const char* n, float& v) override { Take(n, v); }
  void Visit(const char* n, double& v) override { Take(n, v); }
  void Visit(const char* n, bool& v) override { Take(n, v); }
  void Visit(const char* n, std::string& v) override { Take(n, v); }
  void Visit(const char* n, eng::Vec3& v) override { Take(n, v); }
  // Object references and counts are not matched, so asking for one by name reads as absent.
  void VisitObject(const char*, const eng::GameObject*) override {}
  void VisitCount(const char*, std::size_t) override {}

 private:
  template <class U>
  void Take(const char* n, U& v) {
    // Fields of another type are skipped, not converted: GetBool on a float field of the same name
    // finds nothing.
    if constexpr (std::is_same_v<T, U>) {
      if (found || name_ != n) return;
      // The write comes first, so `found` holds the new value and also tells SetBool that the
      // field exists.
      if (write_) v = *write_;
      found = v;
    }
  }
  std::string_view name_;
  const T* write_;
};

template <class T>
std::optional<T> Read(eng::Component* c, std::string_view field) {
  if (!c) return std::nullopt;
  OneField<T> f(field, nullptr);
  c->VisitFields(f);
  return f.found;
}

}  // namespace

std::optional<bool> GetBool(eng::Component* c, std::string_view field) { return Read<bool>(c, field); }
std::optional<float> GetFloat(eng::Component* c, std::string_view field) { return Read<float>(c, field); }

bool SetBool(eng::Component* c, std::string_view field, bool value) {
  if (!c) return false;
  OneField<bool> f(field, &value);
  c->VisitFields(f);
  return f.found.has_value();
}

eng::Component* Peer(const eng::GameObject* obj, std::string_view typeName) {
  return obj ? obj->GetComponentByTypeName(typeName) : nullptr;
}

// Starts at the object itself and climbs through its parents, so a body part leads to the nearest
// owner of the component. Gives nullptr for a null object or when the root is passed.
eng::Component* FindDinoAI(eng::GameObject* obj) {
  for (eng::GameObject* o = obj; o;
       o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (auto* c = o->GetComponentByTypeName(kDinoAIType)) return c;
  return nullptr;
}

// Gives nullptr for a null component and for one that is not a CreatureCameraRig, so check the
// result before use.
CreatureCameraRig* RigOf(eng::Component* dinoAI) { return dynamic_cast<CreatureCameraRig*>(dinoAI); }

}  // namespace weapons
