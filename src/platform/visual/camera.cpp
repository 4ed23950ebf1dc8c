/*
 * Scans the current engine's cameras once, returning at the first tagged one and keeping the first
 * enabled one as fallback; null without an engine.
 */
#include "platform/visual/camera.h"

#include "platform/core/engine.h"

namespace eng {

Camera* Camera::main() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : e->FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace eng
