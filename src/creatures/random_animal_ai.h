#pragma once
// A roaming scenery animal's locomotion: its navigation agent.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_agent.h"

class RandomAnimalAI : public eng::Component {
  ENG_COMPONENT(RandomAnimalAI)
 public:
  eng::Ref<eng::NavMeshAgent> agent;  // looked up at scene start

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Looks the agent up if that has not happened yet (the walker on the same object may start
  // first).
  void LookUpAgent();
  void SetDestination(eng::Transform* target);
};
