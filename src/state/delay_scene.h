#pragma once
// The menu scene's intro: panels up at once, the sound held back for the first seconds while
// the 3D backdrop comes up. Low-end devices get a flat backdrop and sound at once.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class DelayScene : public eng::Component {
  ENG_COMPONENT(DelayScene)
 public:
  DelayScene();

  eng::Ref<eng::GameObject> allPanels;
  eng::Ref<eng::GameObject> fadeScreen;
  bool start = false;  // the intro has finished
  eng::Ref<eng::GameObject> environment;
  eng::Ref<eng::Image> backGroundImage;
  bool low_End_Device = false;

  void OnCreate() override;
  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  eng::Routine Delay();
  // The menu shows the backdrop on its main page and hides it on the mode page.
  void Activate_Environment(bool status);
};
