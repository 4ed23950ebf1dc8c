/*
 * Orbits a target through the shared OrbitAbout, stepping by unscaled time so that the time scale
 * does not affect it.
 */
#include "creatures/clear_cam_rotate.h"

#include "creatures/camera_rotate.h"
#include "platform/core/time.h"

void ClearCamRotate::OnUpdate() {
  OrbitAbout(transform(), target->transform().position(), speed * float(eng::Time().unscaledDeltaTime));
}

void ClearCamRotate::VisitFields(eng::FieldVisitor& v) {
  v.Visit("target", target);
  v.Visit("speed", speed);
}
