#pragma once
// Measures how far it stands from the jeep, so that a spawner can keep that offset to the
// jeep wherever the ride has taken it.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class DistanceChecker : public eng::Component {
  ENG_COMPONENT(DistanceChecker)
 public:
  eng::Ref<eng::GameObject> jeep;
  float xOffset = 0;
  float zOffset = 0;

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // | |jeep| - |own| | per axis: the sizes of the coordinates are compared, not the coordinates.
  static float Offset(float jeepCoord, float ownCoord);
};
