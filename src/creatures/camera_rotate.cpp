/*
 * Carries an object around a target at a fixed rate, turning position and facing by the same
 * angle.
 */
#include "creatures/camera_rotate.h"

#include "platform/core/time.h"
#include "state/progress_store.h"

void OrbitAbout(eng::Transform& t, const eng::Vec3& pivot, float degrees) {
  const eng::Quat turn = eng::AngleAxis(degrees, eng::kUp);
  // Only the offset from the pivot is turned, so distance and height stay the same.
  t.SetPosition(pivot + turn * (t.position() - pivot));
  t.SetRotation(turn * t.rotation());
}

void CameraRotate::OnStart() {
  if (store::Flag(keys::LowEndDevice)) SetEnabled(false);
}

void CameraRotate::OnUpdate() {
  OrbitAbout(transform(), target->transform().position(), speed * float(eng::Time().deltaTime));
}

void CameraRotate::VisitFields(eng::FieldVisitor& v) {
  v.Visit("target", target);
  v.Visit("speed", speed);
}
