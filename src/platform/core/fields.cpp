/*
 * Keeps one process-wide table from type name to static-field lister, and finds the game object
 * behind a reference for visitors to show.
 */
#include "platform/core/fields.h"

#include <map>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace eng {
namespace {
// Built on first use: registrations run during static initialization, possibly before a
// namespace-level map here would exist.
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

void RegisterStaticFields(const std::string& typeName, StaticFieldLister lister) {
  Statics()[typeName] = std::move(lister);
}

const StaticFieldLister* FindStaticFields(const std::string& typeName) {
  auto it = Statics().find(typeName);
  return it == Statics().end() ? nullptr : &it->second;
}

}  // namespace eng
