#pragma once
// Hides decoration as soon as its object is created, when asked to on the scene object.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class ClearEnviron : public eng::Component {
  ENG_COMPONENT(ClearEnviron)
 public:
  std::vector<eng::Ref<eng::GameObject>> enviroExras;
  bool clear = false;

  void OnCreate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
