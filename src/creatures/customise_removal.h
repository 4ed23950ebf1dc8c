#pragma once
// Hides a set of scene objects when the scene starts.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class CustomiseRemoval : public eng::Component {
  ENG_COMPONENT(CustomiseRemoval)
 public:
  std::vector<eng::Ref<eng::GameObject>> stuffToRemove;

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
