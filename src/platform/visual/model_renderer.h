#pragma once
// Draws one model of the library at its object's transform. Game code and scene builders set
// the kind, tint and skin; the animation fills the pose (clip and normalised time).
#include <string>

#include "platform/core/component.h"
#include "platform/visual/material.h"

namespace eng {

class ModelRenderer : public Component {
  ENG_COMPONENT(ModelRenderer)
 public:
  std::string model = "cube";  // a kind of the model library: "cube", "rock:2", ...
  Vec4 color{1, 1, 1, 1};      // tint, multiplied into the model's colours
  Texture skin;                // replaces the model's own skin texture when not empty
  MaterialPtr material;        // shared material; when set its colour and texture win
  bool visible = true;
  std::string clip;        // pose: the clip playing ("walk", "run", "idle", "bite", "die")
  float clipTime = 0;      // normalised time in that clip (loops wrap; "die" holds at 1)
  bool castShadow = true;  // a soft blob on the ground under the model

  // The renderer's own material, made on first use from the tint and skin, so that changing
  // it (a scrolling texture offset) affects this renderer only unless it is shared on purpose.
  Material& GetMaterial();

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace eng
