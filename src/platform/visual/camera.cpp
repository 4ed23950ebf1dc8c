/*
 * Keeps one list of switched-on cameras, across engines, and picks the main one from it. OnEnable
 * adds a camera once; OnDisable and the destructor remove it. main() then narrows the list to the
 * current engine.
 */
#include "platform/visual/camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"

namespace eng {

namespace {
// Every camera that is enabled on an active object, of every engine.
std::vector<Camera*>& Live() {
  static std::vector<Camera*> live;
  return live;
}
}  // namespace

unsigned long Camera::NextMade() {
  static unsigned long made = 0;
  return ++made;
}

void Camera::OnEnable() {
  if (std::find(Live().begin(), Live().end(), this) == Live().end()) Live().push_back(this);
}
void Camera::OnDisable() { std::erase(Live(), this); }
Camera::~Camera() { std::erase(Live(), this); }

Camera* Camera::main() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  Camera *tagged = nullptr, *first = nullptr;
  for (Camera* c : Live()) {
    GameObject* o = c->gameObject();
    if (!o || &o->engine() != e || o->destroying() || !o->activeInHierarchy() || !c->enabled()) continue;
    // List order follows enabling, so made_ decides: camera 1, switched off and on again, still
    // beats camera 2.
    if (c->CompareTag("MainCamera") && (!tagged || c->made_ < tagged->made_)) tagged = c;
    if (!first || c->made_ < first->made_) first = c;
  }
  return tagged ? tagged : first;
}

}  // namespace eng
