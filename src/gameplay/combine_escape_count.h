#pragma once
// Pools the escapes of several escape volumes into one budget.
#include "platform/core/component.h"

class CombineEscapeCount : public eng::Component {
  ENG_COMPONENT(CombineEscapeCount)
 public:
  int tEscapedCount = 0;
  // An escape has happened and is not yet counted.
  static inline bool updateCount = false;
  // How many escapes the flag stands for: creatures of a herd can escape in one frame.
  static inline int pendingEscapes = 0;

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

ENG_RESET_WITH_ENGINE(CombineEscapeCount, updateCount, false);
ENG_RESET_WITH_ENGINE(CombineEscapeCount, pendingEscapes, 0);
