#pragma once
// The menu's gun selection screens (sniper rifles, other guns) and skin screens, with the 3-D
// gun on its stand. The menu's builder lends its own panel and button makers so the screens
// look like the rest of the menu; the handlers go on the menu's controller object.
#include <functional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "arsenal/gun_stand.h"
#include "arsenal/weapon_customize_handler.h"
#include "arsenal/weapons_handler.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace game {

struct MenuKit {
  // A full-screen panel, hidden, with its title bar as child 0 (coins on it); a back control on
  // the bar leads to `back` (a Selected_Menu value) unless it is negative.
  std::function<eng::GameObject*(const std::string& name, const std::string& title, int back)> screen;
  // A button that takes the menu to `target` (a Selected_Menu value); `before` runs first.
  std::function<eng::Button*(const std::string& name, eng::GameObject* parent, const std::string& caption,
                             int target, eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size)>
      menuButton;
  // A plain button; with an empty caption it has no children.
  std::function<eng::Button*(const std::string& name, eng::GameObject* parent, const std::string& caption,
                             eng::Vec2 anchor, eng::Vec2 offset, eng::Vec2 size,
                             std::function<void()> onClick)>
      button;
};

struct ArsenalScreens {
  WeaponsHandler* weaponsHandler = nullptr;
  WeaponCustomizeHandler* weaponCustomizeHandler = nullptr;
  GunStand* gunStand = nullptr;  // none on a low-end device: the flat pictures show instead
  eng::GameObject* weaponSelectionSniper = nullptr;
  eng::GameObject* weaponSelectionOther = nullptr;
  eng::GameObject* customizePanelSniper = nullptr;
  eng::GameObject* customizePanelOtherGun = nullptr;
};

// Builds the four screens with the kit's panels and puts both handlers on `controller`. `saver`
// keeps the inventories (the menu's own); `withStand`: the 3-D gun (off on low-end devices).
ArsenalScreens BuildArsenalScreens(eng::Engine& e, eng::GameObject* controller, ArsenalAssets& arsenal,
                                   PersistableSO* saver, const MenuKit& kit, bool withStand);

// Registers the flat picture of every gun and skin with the renderer (once per run).
void RegisterGunSprites(const ArsenalAssets& arsenal);

}  // namespace game
