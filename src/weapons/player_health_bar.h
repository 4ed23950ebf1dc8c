#pragma once
// The HUD's health bar: its fill follows the health of the player body in use, full at the
// health the body had when the bar first saw it.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class DamageManager;

class PlayerHealthBar : public eng::Component {
  ENG_COMPONENT(PlayerHealthBar)
 public:
  eng::Ref<eng::Image> bar;  // a filled image

  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  eng::Ref<DamageManager> body_;
  int full_ = 0;
};
