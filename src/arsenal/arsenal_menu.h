#pragma once
// What the arsenal screens ask of the menu after a purchase attempt: refresh every coin display,
// or tell the player the coins are not enough; and where the back controls lead.
#include "platform/core/game_object.h"

class ArsenalMenu {
 public:
  virtual ~ArsenalMenu() = default;
  virtual void Set_Coins() = 0;
  // Shows the menu's not-enough-coins popup.
  virtual void ShowNotEnoughCoins() = 0;
  // Makes a back control lead to a menu state (a Selected_Menu value).
  virtual void SetBackTarget(eng::GameObject& button, int selectedMenu) = 0;
};
