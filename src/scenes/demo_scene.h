#pragma once
// A small scene for trying the engine: a spinning marker and a frame counter.
#include "platform/core/engine.h"

namespace game {

class DemoSpinner : public eng::Component {
  ENG_COMPONENT(DemoSpinner)
 public:
  float degreesPerSecond = 45;
  int framesSeen = 0;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override {
    v.Visit("degreesPerSecond", degreesPerSecond);
    v.Visit("framesSeen", framesSeen);
  }
};

void BuildDemoScene(eng::Engine& engine);

}  // namespace game
