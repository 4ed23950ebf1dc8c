/*
 * Polls the flag each frame and disables the whole list in the frame that finds it set.
 */
#include "creatures/disable_colliders.h"

void DisableColliders::OnUpdate() {
  if (!removeColliders) return;
  for (auto& c : hitColliders) c->SetEnabled(false);
  removeColliders = false;
}

void DisableColliders::VisitFields(eng::FieldVisitor& v) {
  v.Visit("hitColliders", hitColliders);
  v.Visit("removeColliders", removeColliders);
}
