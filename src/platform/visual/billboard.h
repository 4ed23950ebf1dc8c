#pragma once
// A quad that always faces the camera, with an optional text line: name labels, markers.
#include <string>

#include "platform/core/component.h"
#include "platform/visual/fields_util.h"

namespace eng {

class Billboard : public Component {
  ENG_COMPONENT(Billboard)
 public:
  std::string text;                 // UTF-8, drawn centred
  Vec4 color{1, 1, 1, 1};           // text colour
  Vec4 background{0, 0, 0, 0.55f};  // panel behind the text (alpha 0: none)
  float size = 0.5f;                // world height of one text line
  bool visible = true;

  void VisitFields(FieldVisitor& v) override {
    v.Visit("text", text);
    VisitRgba(v, "color", color);
    VisitRgba(v, "background", background);
    v.Visit("size", size);
    v.Visit("visible", visible);
  }
};

}  // namespace eng
