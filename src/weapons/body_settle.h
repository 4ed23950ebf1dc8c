#pragma once
// Brings a dead creature down onto the ground: it falls under gravity to the terrain under it
// and lies level, so no body hangs in the air where it died (on a slope, mid-stride, facing up
// at a player it was biting).
#include "platform/core/component.h"

class BodySettle : public eng::Component {
  ENG_COMPONENT(BodySettle)
 public:
  float gravity = 9.81f;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
  bool settled() const { return settled_; }

 private:
  float speed_ = 0;
  bool settled_ = false;
};
