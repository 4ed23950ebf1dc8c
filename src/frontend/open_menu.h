#pragma once
// Put on a menu button: the state the button leads to.
#include "frontend/menu_states.h"
#include "platform/core/component.h"

class OpenMenu : public eng::Component {
  ENG_COMPONENT(OpenMenu)
 public:
  Selected_Menu openMenu = Selected_Menu::MainMenu;

  void VisitFields(eng::FieldVisitor& v) override { v.Visit("openMenu", openMenu); }
};
