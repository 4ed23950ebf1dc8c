#pragma once
// Keeps its object facing the way the main camera faces (creature health bars).
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "weapons/creature_parts.h"

class BillBoard : public eng::Component, public HealthBarBoard {
  ENG_COMPONENT(BillBoard)
 public:
  eng::Ref<eng::GameObject> cam;  // the main camera, taken at scene start

  void SetBoardEnabled(bool on) override { SetEnabled(on); }

  void OnStart() override;
  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
