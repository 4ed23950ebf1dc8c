#pragma once
// The Safari Escape seat: each level seats the player facing its own direction; after the
// first wave the seat turns back towards the jeep's rear.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class JeepGunRotationSetting : public eng::Component {
  ENG_COMPONENT(JeepGunRotationSetting)
 public:
  std::vector<eng::Ref<eng::GameObject>> rotatStart;  // seat orientation per level
  eng::Ref<eng::GameObject> backrotation;             // orientation to turn back to
  eng::Ref<eng::GameObject> playerWithGun;            // the seated player with the gun
  bool rotateBack = false;
  int lvlNo = 0;
  float speed = 1;
  bool justOnce = false;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine SeatForLevel();
  eng::Routine StopTurning();
};
