/*
 * Snaps the seat to the level's orientation shortly after start, then, while rotateBack is set by
 * playertoRotateAgain, eases it towards backrotation until StopTurning clears the flag.
 */
#include "creatures/jeep_gun_rotation_setting.h"

#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "state/progress_store.h"

void JeepGunRotationSetting::OnStart() {
  lvlNo = store::Get(keys::LevelSafariEscape, 1);
  StartRoutine(SeatForLevel());
}

eng::Routine JeepGunRotationSetting::SeatForLevel() {
  co_await eng::WaitSeconds{0.25};
  // Levels count from 1, so level 1 takes entry 0.
  playerWithGun->transform().SetRotation(eng::At(rotatStart, lvlNo - 1)->transform().rotation());
}

void JeepGunRotationSetting::OnUpdate() {
  if (!rotateBack) return;
  eng::Transform& seat = playerWithGun->transform();
  const eng::Quat target = backrotation->transform().rotation();
  // A share of the remaining turn, so the motion slows near the target: speed 1 at 0.02 s covers
  // 2%.
  const float t = eng::Clamp01(speed * float(eng::Time().deltaTime));
  seat.SetRotation(glm::slerp(seat.rotation(), target, t));
  // The absolute value is needed because q and -q are the same rotation; 0.98 means about 23
  // degrees left. The turn goes on for two more seconds, and justOnce keeps later frames from
  // starting more routines.
  if (!justOnce && std::fabs(glm::dot(seat.rotation(), target)) > 0.98f) {
    justOnce = true;
    eng::Log::Debug("gameobjects are parallel");
    StartRoutine(StopTurning());
  }
}

eng::Routine JeepGunRotationSetting::StopTurning() {
  co_await eng::WaitSeconds{2};
  rotateBack = false;
}

void JeepGunRotationSetting::VisitFields(eng::FieldVisitor& v) {
  v.Visit("rotatStart", rotatStart);
  v.Visit("backrotation", backrotation);
  v.Visit("playerWithGun", playerWithGun);
  v.Visit("rotateBack", rotateBack);
  v.Visit("lvlNo", lvlNo);
  v.Visit("speed", speed);
  v.Visit("justOnce", justOnce);
}
