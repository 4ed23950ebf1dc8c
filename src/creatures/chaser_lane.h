#pragma once
// Keeps the Safari Escape chaser out of the player's line of fire. Its object is the point the
// chaser runs after, a child of the jeep; every frame it moves to the lane (a place beside or
// behind the jeep) that lies furthest in angle, seen from the seat, from every live creature
// standing beyond that lane, so the chaser never hides one the player is shooting at.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class ChaserLane : public eng::Component {
  ENG_COMPONENT(ChaserLane)
 public:
  eng::Ref<eng::GameObject> seat;  // where the player sits
  std::vector<eng::Vec3> lanes;    // places the chaser may run to, in the jeep's own space
  float switchMargin = 10;         // degrees a lane must be clearer by before the chaser moves over
  int lane = 0;                    // the lane in use

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Degrees between the lane's direction from the seat and the nearest creature beyond it (180
  // when none stands beyond it).
  float Clearance(const eng::Vec3& laneAt, const std::vector<eng::Vec3>& creatures) const;
};
