#pragma once
// A tile trigger of the ride: when the player leaves it, the environment tiles move on.
#include "platform/core/component.h"
#include "platform/core/object.h"

class EnviroReposition;

class CheckPlayerCol : public eng::Component {
  ENG_COMPONENT(CheckPlayerCol)
 public:
  eng::Ref<EnviroReposition> reposiionRef;

  void OnTriggerExit(eng::Collider* other) override;
  void VisitFields(eng::FieldVisitor& v) override;
};
