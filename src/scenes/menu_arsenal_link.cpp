/*
 * Forwards the arsenal screens' requests to menuHandler, which must be set first; SetBackTarget
 * rewrites the OpenMenu target that the given button must already carry.
 */
#include "scenes/menu_arsenal_link.h"

#include "frontend/open_menu.h"
#include "platform/core/errors.h"

namespace game {

void MenuArsenalLink::Set_Coins() { menuHandler->Set_Coins(); }

void MenuArsenalLink::ShowNotEnoughCoins() { menuHandler->alertNotEnoughCoins->SetActive(true); }

void MenuArsenalLink::SetBackTarget(eng::GameObject& button, int selectedMenu) {
  eng::Need(button.GetComponent<OpenMenu>(), "OpenMenu").openMenu = Selected_Menu(selectedMenu);
}

}  // namespace game
