#pragma once
// Lets the arsenal screens reach the menu: the coin displays, the not-enough-coins popup and
// the back controls' targets. Sits on the menu's controller object beside MenuHandler.
#include "arsenal/arsenal_menu.h"
#include "frontend/menu_handler.h"
#include "platform/core/component.h"

namespace game {

class MenuArsenalLink : public eng::Component, public ArsenalMenu {
  ENG_COMPONENT(MenuArsenalLink)
 public:
  eng::Ref<MenuHandler> menuHandler;

  void VisitFields(eng::FieldVisitor& v) override { v.Visit("menuHandler", menuHandler); }

  void Set_Coins() override;
  void ShowNotEnoughCoins() override;
  void SetBackTarget(eng::GameObject& button, int selectedMenu) override;
};

}  // namespace game
