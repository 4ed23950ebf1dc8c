#pragma once
// The Safari Escape cut scene's camera flight: along a path of nodes, pausing at stop nodes,
// revealing the level's creatures at one node, starting the jeep and the briefing two nodes
// later. The skip button rushes the camera to the node before the creatures.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class TypeWriterEffect;

class CSCamLerp : public eng::Component {
  ENG_COMPONENT(CSCamLerp)
 public:
  CSCamLerp();

  // Closer than this to a node counts as having reached it.
  static constexpr float kReachDistance = 3;
  static constexpr float kStopSeconds = 3;

  std::vector<float> speedValue;  // approach speed towards each node
  std::vector<eng::Ref<eng::GameObject>> path;
  std::vector<int> stopingNodes;  // nodes the flight pauses at, in the order it reaches them
  bool nowWait = false;
  bool stop = false;
  int nodeNo = 0;
  int stopNodeNo = 0;
  int dinoInstNode = 0;
  std::vector<eng::Ref<eng::GameObject>> levelDinos;  // one group per Safari Escape level
  eng::Ref<eng::Component> dummyMotionRef;            // the ride's opening motion
  eng::Ref<TypeWriterEffect> typeWriterRef;
  float skipSpeed = 1;
  bool forcedSkip = false;
  int skipUntilNode = 0;
  int levelNo = 1;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void ForcedSkipped();
  void StartObjective();
  eng::Routine Delay();

 private:
  void NodeReached();
};
