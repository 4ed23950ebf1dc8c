#pragma once
// An escape volume: a creature that reaches it leaves the level; one escape more than the
// volume tolerates (or than the shared budget tolerates) loses the level.
#include "platform/core/component.h"
#include "platform/core/object.h"

class DinoCountScript;

class TriggerGameOver : public eng::Component {
  ENG_COMPONENT(TriggerGameOver)
 public:
  int noOfChances = 0;
  bool alterWaveCount = false;
  eng::Ref<DinoCountScript> dinoCountRef;
  bool combineCountLevel = false;

  void OnTriggerEnter(eng::Collider* other) override;
  // The escape of the object that entered (any object of a creature's hierarchy).
  void Entered(eng::GameObject* entering);
  void VisitFields(eng::FieldVisitor& v) override;
};
