#pragma once
// Scrolls the main texture of its renderer with the game clock (rivers, clouds); mutes the
// object's sound on a low-end device.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/visual/model_renderer.h"

class offsetmove : public eng::Component {
  ENG_COMPONENT(offsetmove)
 public:
  enum class Move { x = 0, y = 1, negative_x = 2, negative_y = 3 };

  float scrollSpeed = 0.2f;
  Move move = Move::x;
  eng::Ref<eng::ModelRenderer> rend;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
