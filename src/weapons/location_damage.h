#pragma once
// A hit zone on one of a creature's body colliders: scales what lands on it by its own
// multiplier (head shots hurt more) and hands it to the creature's health on `parent`.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class CharacterDamage;

class LocationDamage : public eng::Component {
  ENG_COMPONENT(LocationDamage)
 public:
  LocationDamage();

  eng::Ref<eng::GameObject> parent;  // the creature's root object
  float damageMultiplier = 1;
  eng::Ref<CharacterDamage> CharacterDamageComponent;  // found on `parent` at each enable

  void OnEnable() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Passes damageMultiplier x damage to the creature's health.
  void ApplyDamage(float damage);
  // Any hit kills under the single-shot rule.
  void Kill_At_SingleShot();
  // Whether this shot would kill (hit points - multiplier x damage <= 0). Changes nothing.
  bool LastShot(float damage);
};
