#include "creatures/jeep_ai.h"

#include "platform/core/errors.h"
#include "platform/core/log.h"

JeepAi::JeepAi() {
  Expose("GotoNextPoint", [this] { GotoNextPoint(); });
  Expose("Set_WayPoint", [this](eng::Transform* a) { Set_WayPoint(a); });
  Expose("NextPoint", [this](int a) { NextPoint(a); });
  Expose("Continue", [this] { Continue(); });
  Expose("UpdateDestPoint", [this] { UpdateDestPoint(); });
  Expose("DelayBeforeSwitch", [this](float a) { StartRoutine(DelayBeforeSwitch(a)); });
}

void JeepAi::VisitFields(eng::FieldVisitor& v) {
  v.Visit("points", points);
  v.Visit("destPoint", destPoint);
  v.Visit("agent", agent);
  v.Visit("stoppingPoint", stoppingPoint);
  v.Visit("playerPosition", playerPosition);
  v.Visit("continueAgain", continueAgain);
  v.Visit("dontStop", dontStop);
  v.Visit("extendDestPoint", extendDestPoint);
}

void JeepAi::OnStart() {
  agent = &eng::Need(gameObject()->GetComponent<eng::NavMeshAgent>(), "jeep's navigation agent");
  agent->autoBraking = false;
  GotoNextPoint();
}

bool JeepAi::halted() const { return agent && agent->isStopped; }

void JeepAi::GotoNextPoint() {
  if (points.empty()) return;
  if (destPoint >= int(points.size()) && !dontStop) {
    // Past the last point: keep heading for it. Said once, not every frame.
    if (!reportedEnd_)
      eng::Log::Warning("JeepAi on '" + gameObject()->Path() + "': the route has no point " +
                        std::to_string(destPoint) + "; the jeep stays at its last point");
    reportedEnd_ = true;
    return;
  }
  agent->SetDestination(eng::At(points, destPoint)->transform().position());
  if (dontStop)
    destPoint = destPoint + 1 >= int(points.size()) ? 0 : destPoint + 1;
  else
    destPoint = destPoint + 1;
}

void JeepAi::OnUpdate() {
  if (!agent->pathPending() && agent->remainingDistance() < 3) {
    // destPoint names the point after the one just reached, so the jeep halts at
    // stoppingPoint - 1. A halt point at or behind the jeep halts it where it is.
    if (dontStop || destPoint < stoppingPoint)
      GotoNextPoint();
    else
      agent->isStopped = true;
  }
  // One routine per frame while the request stands; the first to finish clears it.
  if (continueAgain) StartRoutine(DelayBeforeSwitch(1));
}

void JeepAi::Set_WayPoint(eng::Transform* wayPoint) {
  for (eng::GameObject* child : eng::Need(wayPoint, "route").children()) points.push_back(child);
}

void JeepAi::NextPoint(int point) {
  stoppingPoint = point;
  agent->isStopped = false;
}

void JeepAi::Continue() { agent->isStopped = true; }

void JeepAi::UpdateDestPoint() {
  eng::Log::Debug(std::to_string(destPoint));
  agent->SetDestination(eng::At(points, destPoint)->transform().position());
}

eng::Routine JeepAi::DelayBeforeSwitch(float tDelay) {
  co_await eng::WaitSeconds{tDelay};
  agent->isStopped = false;
  continueAgain = false;
}
