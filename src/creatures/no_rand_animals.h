#pragma once
// Marks a level in which the roaming scenery animals vanish, whatever the mode.
#include "platform/core/component.h"
#include "platform/core/object.h"

class RandomAnimalManager;

class NoRandAnimals : public eng::Component {
  ENG_COMPONENT(NoRandAnimals)
 public:
  eng::Ref<RandomAnimalManager> randAnimalsRef;

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
