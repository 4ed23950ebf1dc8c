#pragma once
// Switches the roaming scenery animals off as a group: in Animal Hunt mode, and on request
// (a level that carries NoRandAnimals).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class RandomAnimalManager : public eng::Component {
  ENG_COMPONENT(RandomAnimalManager)
 public:
  std::vector<eng::Ref<eng::GameObject>> animalsStuff;  // the animals and their props
  bool deActivate = false;                              // request

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  void HideAll();
};
