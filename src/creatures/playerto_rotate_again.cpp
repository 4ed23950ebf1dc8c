/*
 * Relays Now to the seat's rotateBack in the late update, then clears it so each request passes
 * once.
 */
#include "creatures/playerto_rotate_again.h"

#include "creatures/jeep_gun_rotation_setting.h"

void playertoRotateAgain::OnLateUpdate() {
  if (!Now) return;
  gunRotationRef->rotateBack = true;
  Now = false;
}

void playertoRotateAgain::VisitFields(eng::FieldVisitor& v) {
  v.Visit("Now", Now);
  v.Visit("gunRotationRef", gunRotationRef);
}
