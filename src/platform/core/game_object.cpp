/*
 * Implements a scene object's activation switch, component ownership, lookup by type name,
 * messages and path. Changes are recorded in the object first and then passed to the engine, which
 * handles their effects on the scene.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"

namespace eng {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}
GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* p = transform_.parent_;
  // A root has no parent to hide it, so its parent counts as active.
  engine_->RefreshActive(this, p ? p->activeInHierarchy_ : true);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // Owner and storage are set before the engine is told, so it receives a component that already
  // belongs to its object.
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  engine_->OnComponentAttached(raw);
}

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (auto& c : components_)
    if (!c->destroyQueued_ && typeName == c->TypeName()) return c.get();
  return nullptr;
}

void GameObject::SendMessage(std::string_view method, const std::any& arg) {
  if (!activeInHierarchy_) return;
  // Copy: a receiver may add components.
  std::vector<Component*> list;
  for (auto& c : components_) list.push_back(c.get());
  for (Component* c : list)
    if (c->HasMethod(method)) engine_->SafeCall(c, "SendMessage", [&] { c->CallMethod(method, arg); });
}

std::string GameObject::Path() const {
  std::string p = name;
  // Climbs to the root, prepending each name: PausePanel under Canvas gives "Canvas/PausePanel".
  for (GameObject* o = transform_.parent_; o; o = o->transform_.parent_) p = o->name + "/" + p;
  return p;
}

Transform* TransformOfObject(GameObject* o) { return o ? &o->transform() : nullptr; }

}  // namespace eng
