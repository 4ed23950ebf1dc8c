#pragma once
// Walks a roaming animal between random waypoints for ever.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class RandomAnimalAI;

class WayPoinForRandomAnimal : public eng::Component {
  ENG_COMPONENT(WayPoinForRandomAnimal)
 public:
  std::vector<eng::Ref<eng::GameObject>> waypoints;
  int num = 0;  // the current waypoint; the template's value is the first one
  float minDist = 3;
  float dist = 0;
  eng::Ref<RandomAnimalAI> agentScript;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
