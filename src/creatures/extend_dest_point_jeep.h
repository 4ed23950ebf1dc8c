#pragma once
// Scene data kept on the jeep for designers; nothing reads it.
#include "creatures/jeep_ai.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class ExtendDestPointJeep : public eng::Component {
  ENG_COMPONENT(ExtendDestPointJeep)
 public:
  bool extendDest = false;
  int offsetValue = 0;
  eng::Ref<JeepAi> jeepAIRef;

  void VisitFields(eng::FieldVisitor& v) override {
    v.Visit("extendDest", extendDest);
    v.Visit("offsetValue", offsetValue);
    v.Visit("jeepAIRef", jeepAIRef);
  }
};
