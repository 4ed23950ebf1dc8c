#pragma once
// A creature that chases the jeep in Safari Escape: after a delay it runs after the jeep,
// closing a share of the gap every frame, and waits while it is close.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class DinoCutSceneFollow : public eng::Component {
  ENG_COMPONENT(DinoCutSceneFollow)
 public:
  bool isSafariEscape = false;  // following is on
  float startDelay = 0;         // seconds
  eng::Ref<eng::GameObject> jeepPos;
  float speed = 10;
  eng::RoutineId co;  // the start routine

  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine StartFollowing();
};
