#pragma once
// Switches a creature's hit colliders off on request, so that shots pass through a creature
// the level does not want killed.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

class DisableColliders : public eng::Component {
  ENG_COMPONENT(DisableColliders)
 public:
  std::vector<eng::Ref<eng::Collider>> hitColliders;
  bool removeColliders = false;  // request, cleared once served

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
