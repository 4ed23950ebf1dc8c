/*
 * Supplies the pieces the menu's screens are assembled from, so that placement, fonts and button
 * behaviour stay the same everywhere. Text and Box are the base: Btn is a Box with a click handler
 * and optional icon and caption, MenuBtn is a Btn that also carries a destination, and Screen and
 * Popup combine these into whole panels. The builders create objects under the given parent and
 * return a pointer for further adjustment, except CoinPill, which records its label in the menu's
 * coins list instead. Callers therefore often override a default, such as a pivot or a component,
 * right after the call.
 */
#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/gameplay_preview.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/open_menu.h"
#include "frontend/store_handler.h"
#include "menu_parts_internal.h"
#include "platform/ui/event_system.h"
#include "scenes/flow_ui.h"
#include "scenes/hud_layout.h"
#include "scenes/level_content.h"
#include "scenes/menu_icons.h"
#include "services/analytics_manager.h"
#include "state/delay_scene.h"

namespace game::menu_ui {

// The title and the Chinese name point at literals, so they outlive the returned struct; the
// unlock text is an owned string fetched from UnlockText on each call.
ModeLook LookOf(Mode m) {
  switch (m) {
    case Mode::Campaign:
      return {"CAMPAIGN", "战役", {0.84f, 0.52f, 0.16f, 1}, UnlockText(m)};
    case Mode::Adventure:
      return {"ADVENTURE", "冒险", {0.26f, 0.62f, 0.36f, 1}, UnlockText(m)};
    case Mode::TrophyHunt:
      return {"TROPHY HUNT", "战利品狩猎", {0.74f, 0.30f, 0.24f, 1}, UnlockText(m)};
    case Mode::Safari:
      return {"SAFARI", "游猎", {0.82f, 0.66f, 0.24f, 1}, UnlockText(m)};
    case Mode::AnimalHunt:
      return {"ANIMAL HUNT", "动物狩猎", {0.45f, 0.56f, 0.22f, 1}, UnlockText(m)};
    case Mode::SafariEscape:
      return {"SAFARI ESCAPE", "游猎逃脱", {0.25f, 0.50f, 0.66f, 1}, UnlockText(m)};
    case Mode::DailyMission:
      return {"DAILY MISSION", "每日任务", {0.55f, 0.36f, 0.68f, 1}, UnlockText(m)};
    case Mode::DailyMissionMenu:
      return {"FREE MISSION", "免费任务", {0.30f, 0.58f, 0.58f, 1}, UnlockText(m)};
  }
  // Reached only by a value outside the enum. The names are empty rather than null because callers
  // build std::string from them.
  return {"", "", kAmber, ""};
}

eng::Text* Text(eng::Engine& e, const std::string& name, GameObject* parent, const std::string& text,
                int size, Vec2 anchor, Vec2 offset, Vec2 box, Color color, eng::TextAnchor align) {
  auto* t = flow_ui::Label(e, name, parent, text, size, anchor, offset, box);
  eng::RectOf(t->gameObject()).pivot = {0.5f, 0.5f};  // offsets place the centre
  t->color = color;
  t->alignment = align;
  // Wrapping is the default for menu text; a caller that wants a line to run past its box sets
  // Overflow on the returned label, as the play hint does.
  t->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
  return t;
}

eng::Image* Box(eng::Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset,
                Vec2 size, Color color, const char* sprite) {
  auto* o = e.CreateObject(name, parent);
  eng::RectOf(o).Place(anchor, offset, size);
  // Set after Place, so the centre pivot holds whatever Place does to it. With an anchor on an
  // edge, the offset must include half the size: a box 190 high whose top is 10 below the parent's
  // top needs y = -105.
  eng::RectOf(o).pivot = {0.5f, 0.5f};  // offsets place the centre
  auto* img = o->AddComponent<eng::Image>();
  img->color = color;
  img->sprite = sprite;
  return img;
}

// A rounded button with a caption (and an icon on its left when given).
eng::Button* Btn(eng::Engine& e, const std::string& name, GameObject* parent, const std::string& caption,
                 Vec2 anchor, Vec2 offset, Vec2 size, std::function<void()> onClick, Color color,
                 Color textColor, std::optional<Icon> icon) {
  auto* img = Box(e, name, parent, anchor, offset, size, color, "rounded_button");
  auto* b = img->gameObject()->AddComponent<eng::Button>();
  // An empty handler leaves the button without a listener, which lets a caller attach the action
  // later; the spin button gets its own in AddRewards.
  if (onClick) b->onClick.AddListener(std::move(onClick));
  // Icons follow the button's height up to 90: a height of 120 gives 74.4, while 150 would give 93
  // and is held at 90.
  float iconSize = std::min(size.y * 0.62f, 90.0f);
  float textLeft = 0;
  if (icon && caption.empty()) {
    menu_icons::Make(e, "Icon", img->gameObject(), *icon, {0.5f, 0.5f}, {0, 0}, iconSize, textColor);
  } else if (icon) {
    menu_icons::Make(e, "Icon", img->gameObject(), *icon, {0, 0.5f}, {size.y * 0.5f, 0}, iconSize, textColor);
    // Reserves the left part for the icon. For a 300 by 150 button this is 120, so the caption's
    // centre moves 60 right and its width is 300 - 120 - 24 = 156, ending 12 short of the right
    // edge.
    textLeft = size.y * 0.8f;
  }
  if (!caption.empty()) {
    // A caption beside an icon gets a smaller share of the height because its box is narrower: at
    // height 120 it is 33, against 43 without an icon. Both stop at 46.
    int fs = int(std::min(size.y * (icon ? 0.28f : 0.36f), 46.0f));
    auto* t = Text(e, "Text", img->gameObject(), caption, fs, {0.5f, 0.5f}, {textLeft * 0.5f, 0},
                   {size.x - textLeft - 24, size.y - 8}, textColor);
    t->fontStyle = eng::FontStyle::Bold;
  }
  return b;
}

// A button that takes the menu to `target` (OpenMenu + Choose_Menu).
eng::Button* MenuBtn(eng::Engine& e, MenuHandler* menu, const std::string& name, GameObject* parent,
                     const std::string& caption, Selected_Menu target, Vec2 anchor, Vec2 offset, Vec2 size,
                     Color color, Color textColor, std::optional<Icon> icon, std::function<void()> before) {
  auto* b = Btn(
      e, name, parent, caption, anchor, offset, size,
      [menu, before] {
        // Runs ahead of the menu change, so a popup can hide itself before the next panel appears.
        if (before) before();
        menu->Choose_Menu();
      },
      color, textColor, icon);
  b->gameObject()->AddComponent<OpenMenu>()->openMenu = target;
  return b;
}

// The coin counter in a panel's title bar; every one is listed in MenuHandler.coins.
void CoinPill(eng::Engine& e, MenuHandler* menu, GameObject* parent) {
  auto* pill = Box(e, "coinPill", parent, {1, 0.5f}, {-190, 0}, {320, 96}, {0, 0, 0, 0.45f}, "rounded");
  menu_icons::Make(e, "coinIcon", pill->gameObject(), Icon::Coin, {0, 0.5f}, {52, 0}, 68, kCoin);
  // The name uses the list's size before this label joins it, giving coins_0, coins_1 and so on.
  // Keep the push_back after it.
  auto* t = Text(e, "coins_" + std::to_string(menu->coins.size()), pill->gameObject(), "0",
                 Size(Type::Heading), {1, 0.5f}, {-20, 0}, {210, 80}, kCoin, eng::TextAnchor::MiddleRight);
  t->fontStyle = eng::FontStyle::Bold;
  // Text centred the pivot; moving it to the right edge makes the -20 offset a fixed right margin,
  // so longer amounts grow to the left.
  eng::RectOf(t->gameObject()).pivot = {1, 0.5f};
  menu->coins.push_back(t);
}

// A full-screen panel with a title bar: back button on the left (when `back` is given), the
// title, and the coins on the right.
GameObject* Screen(eng::Engine& e, MenuHandler* menu, const std::string& name, GameObject* parent,
                   const std::string& title, std::optional<Selected_Menu> back, bool coins) {
  auto* panel = flow_ui::FullPanel(e, name, parent, {0.07f, 0.14f, 0.10f, 0.97f}, false);
  flow_ui::EaseIn(panel);
  auto* bar = e.CreateObject("titleBar", panel);
  // Anchored to both top corners with no extra width, the bar spans the panel at any screen width
  // and hangs 150 down from the top edge.
  eng::RectOf(bar).anchorMin = {0, 1};
  eng::RectOf(bar).anchorMax = {1, 1};
  eng::RectOf(bar).pivot = {0.5f, 1};
  eng::RectOf(bar).sizeDelta = {0, 150};
  bar->AddComponent<eng::Image>()->color = kHeader;
  // The button's name is built from the panel's, such as "modeMenuBack", which keeps the back
  // buttons of different screens apart. BackButton ties it to a gamepad's B.
  if (back)
    MenuBtn(e, menu, name + "Back", bar, "", *back, {0, 0.5f}, {100, 0}, {130, 110}, kAmber, kAmberDark,
            Icon::Back)
        ->gameObject()
        ->AddComponent<eng::BackButton>();
  auto* t = Text(e, "title", bar, title, Size(Type::Title), {0.5f, 0.5f}, {0, 0}, {1100, 120});
  t->fontStyle = eng::FontStyle::Bold;
  if (coins) CoinPill(e, menu, bar);
  return panel;
}

void LeaveMainMenuFor(MenuHandler* menu, Selected_Menu state) {
  menu->selectedMenu = state;
  // delayScene is filled in near the end of BuildMenu, so it may still be null. Only the state and
  // the backdrop change here; the caller opens the list itself.
  if (menu->delayScene) menu->delayScene->Activate_Environment(false);
}

// The shade fades up while its dialog rises into place.
void EaseInPopup(GameObject* shade, GameObject* dialog) {
  flow_ui::EaseIn(shade);
  flow_ui::EaseIn(dialog, 40, false);
}

// A popup: a dimmed screen that stops clicks, with a dialog in the middle.
GameObject* Popup(eng::Engine& e, const std::string& name, GameObject* parent, Vec2 size,
                  const std::string& title, const std::string& body, GameObject** dialogOut) {
  auto* shade = flow_ui::FullPanel(e, name, parent, kShade, false);
  auto* dialog = Box(e, "dialog", shade, {0.5f, 0.5f}, {0, 0}, size, kPanel)->gameObject();
  EaseInPopup(shade, dialog);
  // Accent, title and body are created in this order as children 0, 1 and 2. BuildPopups fetches
  // the body with GetChild(2), so anything new belongs after them.
  Box(e, "accent", dialog, {0.5f, 1}, {0, -26}, {size.x - 160, 8}, kAmber, "")->raycastTarget = false;
  auto* t =
      Text(e, "title", dialog, title, Size(Type::Title), {0.5f, 1}, {0, -90}, {size.x - 80, 110}, kAmber);
  t->fontStyle = eng::FontStyle::Bold;
  // The body fills what title and buttons leave, at any dialog height. At 560 it is 230 high
  // around +20, so its top meets the title's lower edge at 135 and its bottom stays 185 above the
  // dialog's edge, clear of a closing button that reaches 160.
  Text(e, "body", dialog, body, Size(Type::Body), {0.5f, 0.5f}, {0, 20}, {size.x - 100, size.y - 330},
       kCream);
  if (dialogOut) *dialogOut = dialog;
  return shade;
}

// A closing button at the bottom of a popup's dialog.
eng::Button* CloseBtn(eng::Engine& e, GameObject* popup, GameObject* dialog, const std::string& name,
                      const std::string& caption, float x) {
  // Hides the shade, not just the dialog, since a shade left up would go on stopping clicks. The
  // menu's state is untouched.
  auto* b =
      Btn(e, name, dialog, caption, {0.5f, 0}, {x, 100}, {340, 120}, [popup] { popup->SetActive(false); });
  b->gameObject()->AddComponent<eng::BackButton>();  // a gamepad's B
  return b;
}

}  // namespace game::menu_ui
