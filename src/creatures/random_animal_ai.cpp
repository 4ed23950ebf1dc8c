/*
 * Fetches the navigation agent on first need, from OnStart or SetDestination, and hands it the
 * target's position at that moment; a target that moves afterwards needs another call.
 */
#include "creatures/random_animal_ai.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"

void RandomAnimalAI::OnStart() {
  eng::CatchAll([&] { LookUpAgent(); });
}

void RandomAnimalAI::LookUpAgent() {
  if (!agent) agent = gameObject()->GetComponent<eng::NavMeshAgent>();
}

void RandomAnimalAI::SetDestination(eng::Transform* target) {
  eng::CatchAll([&] {
    LookUpAgent();
    agent->SetDestination(eng::Need(target, "destination").position());
  });
}

void RandomAnimalAI::VisitFields(eng::FieldVisitor& v) { v.Visit("agent", agent); }
