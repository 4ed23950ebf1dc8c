/*
 * Keeps two process-wide registries, one of static field listers by type name and one of functions
 * that reset static members, and resolves components and objects to the GameObject they belong to.
 */
#include "platform/core/fields.h"

#include <map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace eng {
namespace {
// Built on first call, so registrations made during static initialization of other files work in
// whatever order those files run.
std::map<std::string, StaticFieldLister>& Statics() {
  static std::map<std::string, StaticFieldLister> m;
  return m;
}
}  // namespace

const GameObject* FieldVisitor::OwnerOf(const Component* c) { return c ? c->gameObject() : nullptr; }

const GameObject* FieldVisitor::OwnerOfObject(const Object* o) {
  if (auto* c = dynamic_cast<const Component*>(o)) return OwnerOf(c);
  return dynamic_cast<const GameObject*>(o);
}

static std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> v;
  return v;
}

void RegisterStaticReset(void (*reset)()) { Resets().push_back(reset); }

void ResetStatics() {
  for (auto* reset : Resets()) reset();
}

void RegisterStaticFields(const std::string& typeName, StaticFieldLister lister) {
  // Registering a type name again replaces its earlier lister.
  Statics()[typeName] = std::move(lister);
}

const StaticFieldLister* FindStaticFields(const std::string& typeName) {
  auto it = Statics().find(typeName);
  return it == Statics().end() ? nullptr : &it->second;
}

}  // namespace eng
