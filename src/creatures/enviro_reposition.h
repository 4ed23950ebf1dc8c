#pragma once
// Environment tiles that move along with the ride: two consecutive tiles of the day or snow
// set are shown at a time, and each request (the player leaving a tile) shows the next pair.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/visual/material.h"

class EnviroReposition : public eng::Component {
  ENG_COMPONENT(EnviroReposition)
 public:
  EnviroReposition();

  std::vector<eng::Ref<eng::GameObject>> cutSceneProps;
  std::vector<eng::Ref<eng::GameObject>> dayEnviroProps;  // consecutive tiles
  std::vector<eng::Ref<eng::GameObject>> snowEnviroProps;
  std::vector<eng::MaterialPtr> skyMat;  // 0 day, 1 snow
  int rand = 0;
  bool rePosition = false;  // request
  int propNo = 0;
  bool isSnow = false;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Hides the cut-scene props (bound to the start button).
  void StartBtn();

  // The tile set in use.
  std::vector<eng::Ref<eng::GameObject>>& Tiles() { return isSnow ? snowEnviroProps : dayEnviroProps; }
};
