#pragma once
// The menu's loading panel: fills its bar, then opens the gameplay scene the level selection
// wrote into "Load_Scene".
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/selectable.h"

class loadingGamePlay : public eng::Component {
  ENG_COMPONENT(loadingGamePlay)
 public:
  eng::Ref<eng::Slider> loadSlider;  // 0 to 1
  float loadTime = 0.5f;             // slider units per second

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

 private:
  bool loading_ = false;
};
