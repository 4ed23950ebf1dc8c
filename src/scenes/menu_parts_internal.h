#pragma once
// What the menu's screens share: the palette, the small builders every screen is made of, and
// the parts of the menu under construction. Each screen is built in a file of its own.
#include <functional>
#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "arsenal/weapons_handler.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/mode_handler.h"
#include "frontend/settings_handler.h"
#include "frontend/store_handler.h"
#include "platform/core/engine.h"
#include "scenes/menu_icons.h"
#include "scenes/menu_scene.h"
#include "scenes/ui_theme.h"
#include "state/game_modes.h"
#include "state/menu_modes.h"

class MyTimeRewardScript;
namespace reward_panels {
class RewardMenuLink;
}

namespace game::menu_ui {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using menu_icons::Icon;

// ---- palette: the game's one theme
using ui_theme::kAmber;
using ui_theme::kAmberDark;
using ui_theme::kCoin;
using ui_theme::kCream;
using ui_theme::kGreen;
using ui_theme::kHeader;
using ui_theme::kLocked;
using ui_theme::kMuted;
using ui_theme::kPanel;
using ui_theme::kPanelLight;
using ui_theme::kRed;
using ui_theme::kShade;
using ui_theme::Size;
using ui_theme::Type;

struct ModeLook {
  const char* title;
  const char* chinese;
  Color color;
  std::string unlock;  // how a locked mode opens
};
ModeLook LookOf(Mode m);

// ---- small builders
eng::Text* Text(eng::Engine& e, const std::string& name, GameObject* parent, const std::string& text,
                int size, Vec2 anchor, Vec2 offset, Vec2 box, Color color = kCream,
                eng::TextAnchor align = eng::TextAnchor::MiddleCenter);

eng::Image* Box(eng::Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset,
                Vec2 size, Color color, const char* sprite = "rounded_panel");

// A rounded button with a caption (and an icon on its left when given).
eng::Button* Btn(eng::Engine& e, const std::string& name, GameObject* parent, const std::string& caption,
                 Vec2 anchor, Vec2 offset, Vec2 size, std::function<void()> onClick, Color color = kAmber,
                 Color textColor = kAmberDark, std::optional<Icon> icon = std::nullopt);

// A button that takes the menu to `target` (OpenMenu + Choose_Menu).
eng::Button* MenuBtn(eng::Engine& e, MenuHandler* menu, const std::string& name, GameObject* parent,
                     const std::string& caption, Selected_Menu target, Vec2 anchor, Vec2 offset, Vec2 size,
                     Color color = kAmber, Color textColor = kAmberDark,
                     std::optional<Icon> icon = std::nullopt, std::function<void()> before = nullptr);

// Makes `state` the menu's state and turns the main menu's backdrop off, for a way from the
// main menu straight into a list (as the mode menu on the way would).
void LeaveMainMenuFor(MenuHandler* menu, Selected_Menu state);

// The coin counter in a panel's title bar; every one is listed in MenuHandler.coins.
void CoinPill(eng::Engine& e, MenuHandler* menu, GameObject* parent);

// A full-screen panel with a title bar: back button on the left (when `back` is given), the
// title, and the coins on the right.
GameObject* Screen(eng::Engine& e, MenuHandler* menu, const std::string& name, GameObject* parent,
                   const std::string& title, std::optional<Selected_Menu> back, bool coins = true);

// The shade fades up while its dialog rises into place.
void EaseInPopup(GameObject* shade, GameObject* dialog);

// A popup: a dimmed screen that stops clicks, with a dialog in the middle.
GameObject* Popup(eng::Engine& e, const std::string& name, GameObject* parent, Vec2 size,
                  const std::string& title, const std::string& body, GameObject** dialogOut = nullptr);

// A closing button at the bottom of a popup's dialog.
eng::Button* CloseBtn(eng::Engine& e, GameObject* popup, GameObject* dialog, const std::string& name,
                      const std::string& caption, float x = 0);

struct MenuParts {
  eng::Engine& e;
  bool light;
  MenuHandler* menu;
  LevelsHandler* levels;
  ModeHandler* modes;
  StoreHandler* store;
  SettingsHandler* settings;
  ArsenalAssets& arsenal;
  GameObject* panels;                      // allPanels
  GameObject* popups;                      // the popup canvas
  GameObject* levelUnavailable = nullptr;  // the notice a tap on a broken level shows
  eng::Text* levelUnavailableBody = nullptr;
  GameObject* adventureLock = nullptr;  // the analytics' locked object
  WeaponsHandler* weapons = nullptr;    // the gun screens a store card opens
};

// ---- the screens, in the order the menu builds them
// The 3-D scene behind the menu (an empty object when `light`).
eng::GameObject* BuildBackdrop(eng::Engine& e, bool light);
GameObject* BuildLoadingPanel(eng::Engine& e, GameObject* parent);
// The notice a tap on a level that cannot be played shows.
void BuildLevelUnavailableNotice(MenuParts& p);
// Names every broken file over the main menu, once a run.
void BuildBrokenContentNotice(MenuParts& p);
// A level that cannot be built: greyed, marked, and a tap explains instead of choosing it.
void MarkUnavailable(MenuParts& p, eng::Button* b, const std::string& why);
void BuildMainMenu(MenuParts& p);
void BuildModeMenu(MenuParts& p);
void BuildLevelList(MenuParts& p, Mode mode);
void BuildSettings(MenuParts& p);
// One gun per page of a pager, with the page icons below and previous/next buttons.
GameObject* BuildGunPager(MenuParts& p, GameObject* parent, const std::string& name, WeaponsData& data,
                          bool sniper);
void BuildStore(MenuParts& p);
void BuildQuit(MenuParts& p);
void BuildPopups(MenuParts& p);
// The free-mission card and list, opened only through the timed reward.
void BuildFreeMissionGate(MenuParts& p, GameObject* controller, MyTimeRewardScript* timeReward,
                          reward_panels::RewardMenuLink* link);

}  // namespace game::menu_ui
