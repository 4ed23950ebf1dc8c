#pragma once
// Scene events (animation events, controls) make a gun appear with these; nothing in code
// calls them.
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class ActivateGun : public eng::Component {
  ENG_COMPONENT(ActivateGun)
 public:
  ActivateGun();

  eng::Ref<eng::GameObject> Gun;
  eng::Ref<eng::GameObject> GunHolder;

  void VisitFields(eng::FieldVisitor& v) override;
  void Pickup();   // Gun active
  void HideGun();  // GunHolder inactive
};

class RunJeep : public eng::Component {
  ENG_COMPONENT(RunJeep)
 public:
  RunJeep();

  eng::Ref<eng::GameObject> Gun;
  eng::Ref<eng::GameObject> GunHolder;
  eng::Ref<eng::Animator> jeep;

  void VisitFields(eng::FieldVisitor& v) override;
  void Pickup();   // Gun active, trigger "Shut" on the jeep
  void HideGun();  // GunHolder inactive
};
