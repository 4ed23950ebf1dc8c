#pragma once
// The opening motion of the ride: the walker starts walking, then the jeep starts its path.
#include "platform/animation/animator.h"
#include "platform/animation/tween_path.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class dummyMotion : public eng::Component {
  ENG_COMPONENT(dummyMotion)
 public:
  eng::Ref<eng::Animator> animComp;
  float delayStart = 0;      // seconds before the animator's "walk"
  float delayJeepStart = 0;  // seconds before the jeep's path starts
  eng::Ref<eng::PathTween> jeepPath;

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Routine StartWalking();
  eng::Routine StartJeep();
};
