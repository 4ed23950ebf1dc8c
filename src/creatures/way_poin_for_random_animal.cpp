/*
 * Sends the animal to the waypoint at num, then draws a new random one whenever it comes within
 * minDist of the current one.
 */
#include "creatures/way_poin_for_random_animal.h"

#include "creatures/random_animal_ai.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"

void WayPoinForRandomAnimal::OnStart() {
  eng::CatchAll([&] {
    agentScript = gameObject()->GetComponent<RandomAnimalAI>();
    agentScript->SetDestination(&eng::At(waypoints, num)->transform());
  });
}

void WayPoinForRandomAnimal::OnUpdate() {
  eng::CatchAll([&] {
    dist = eng::Distance(transform().position(), eng::At(waypoints, num)->transform().position());
    if (dist < minDist) {
      // The draw may repeat the point just reached; if the animal is still within minDist next
      // frame, it draws again.
      num = eng::Random::Range(0, int(waypoints.size()));
      agentScript->SetDestination(&eng::At(waypoints, num)->transform());
    }
  });
}

void WayPoinForRandomAnimal::VisitFields(eng::FieldVisitor& v) {
  v.Visit("waypoints", waypoints);
  v.Visit("num", num);
  v.Visit("minDist", minDist);
  v.Visit("dist", dist);
  v.Visit("agentScript", agentScript);
}
