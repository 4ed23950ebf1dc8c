#pragma once
// Field listing helpers for the visual components (colours travel as rgb + alpha).
#include <string>

#include "platform/core/fields.h"

namespace eng {

inline void VisitRgba(FieldVisitor& v, const char* name, Vec4& c) {
  Vec3 rgb{c};
  v.Visit(name, rgb);
  std::string alpha = std::string(name) + ".a";
  v.Visit(alpha.c_str(), c.a);
  c = Vec4(rgb, c.a);
}

}  // namespace eng
