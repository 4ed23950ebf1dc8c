#pragma once
// The self-driving jeep of the Safari modes: drives its route point by point and halts where
// the objective wants the player to shoot, until the objective releases it again.
#include <vector>

#include "gameplay/jeep_control.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/navigation/nav_agent.h"

class JeepAi : public eng::Component, public JeepControl {
  ENG_COMPONENT(JeepAi)
 public:
  JeepAi();

  std::vector<eng::Ref<eng::GameObject>> points;  // the route
  int destPoint = 0;                              // the point after the current destination
  eng::Ref<eng::NavMeshAgent> agent;
  int stoppingPoint = 0;                     // halts once destPoint reaches this: at point stoppingPoint - 1
  eng::Ref<eng::GameObject> playerPosition;  // the seat
  bool continueAgain = false;                // request to drive on
  bool dontStop = false;                     // loop the route, never halt
  bool extendDestPoint = false;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void GotoNextPoint();
  // Appends the children of wayPoint, in order, to the route.
  void Set_WayPoint(eng::Transform* wayPoint) override;
  void Set_stoppingPoint(int point) override { stoppingPoint = point; }
  void Set_continueAgain(bool on) override { continueAgain = on; }
  void Set_dontStop(bool on) override { dontStop = on; }
  // For scene events: a new halt point with the brake released; the brake; a re-aim.
  void NextPoint(int point);
  void Continue();
  void UpdateDestPoint();
  eng::Routine DelayBeforeSwitch(float tDelay);

  // Whether the brake is set.
  bool halted() const;

 private:
  bool reportedEnd_ = false;
};
