#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/gameplay_preview.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/pointer_wording.h"
#include "frontend/store_handler.h"
#include "menu_parts_internal.h"
#include "platform/ui/event_system.h"
#include "scenes/flow_ui.h"
#include "scenes/hud_layout.h"
#include "scenes/level_content.h"
#include "scenes/menu_icons.h"
#include "state/progress_store.h"

namespace game::menu_ui {

void BuildMainMenu(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  auto* main = flow_ui::Group(e, "mainMenu", p.panels, false);
  flow_ui::EaseIn(main);
  m->mainMenu = main;
  auto* bar = e.CreateObject("topBar", main);
  eng::RectOf(bar).anchorMin = {0, 1};
  eng::RectOf(bar).anchorMax = {1, 1};
  eng::RectOf(bar).pivot = {0.5f, 1};
  eng::RectOf(bar).sizeDelta = {0, 150};
  CoinPill(e, m, bar);
  auto* plate = Box(e, "titlePlate", main, {0.5f, 1}, {0, -290}, {1320, 270}, {0.02f, 0.05f, 0.03f, 0.55f});
  plate->raycastTarget = false;
  auto* title = Text(e, "gameTitle", main, "PRIMEVAL SAFARI", Size(Type::Display), {0.5f, 1}, {0, -250},
                     {1300, 160}, kAmber);
  title->fontStyle = eng::FontStyle::Bold;
  Text(e, "gameSubtitle", main, "史前狩猎 · DINOSAUR HUNTER", Size(Type::Heading), {0.5f, 1}, {0, -365},
       {1200, 70}, kCream);

  MenuBtn(e, m, "btnPlay", main, "PLAY  开始", Selected_Menu::ModeMenu, {0.5f, 0.5f}, {0, -30}, {560, 170},
          kAmber, kAmberDark, Icon::Crosshair);

  // The row of round buttons along the bottom.
  struct RowBtn {
    const char* name;
    const char* caption;
    Selected_Menu target;
    Icon icon;
    Color color;
  };
  const RowBtn row[] = {
      {"btnSettings", "SETTINGS 设置", Selected_Menu::SettingMenu, Icon::Gear, kPanelLight},
      {"btnStore", "STORE 商店", Selected_Menu::StoreMenu, Icon::Bag, kPanelLight},
      {"btnRateUs", "RATE US 评分", Selected_Menu::RateUs, Icon::Star, kPanelLight},
      {"btnMoreGames", "MORE GAMES 更多", Selected_Menu::MoreGames, Icon::Grid, kPanelLight},
      {"btnQuit", "QUIT 退出", Selected_Menu::QuitMenu, Icon::Power, kPanelLight},
  };
  for (int i = 0; i < 5; ++i) {
    float x = (float(i) - 2) * 300;
    auto* b = MenuBtn(e, m, row[i].name, main, "", row[i].target, {0.5f, 0}, {x, 175}, {170, 170},
                      row[i].color, kCream);
    b->gameObject()->GetComponent<eng::Image>()->sprite = "round_button";
    menu_icons::Make(e, "Icon", b->gameObject(), row[i].icon, {0.5f, 0.5f}, {0, 0}, 96,
                     i == 4 ? kRed : kAmber);
    // Clear of the save notice's strip along the bottom edge, in large text too.
    Text(e, std::string(row[i].name) + "Caption", main, row[i].caption, Size(Type::Caption), {0.5f, 0},
         {x, 62}, {290, 56}, kCream);
  }

  // Rewards on the left: the daily reward and the spin wheel with its badge.
  auto* daily = Btn(
      e, "btnDailyReward", main, "DAILY\n每日", {0, 0.5f}, {200, 120}, {300, 150},
      [m] { m->ClickOnDailyRewardBtn(); }, kPanelLight, kCream, Icon::Gift);
  (void)daily;
  auto* spin = Btn(e, "btnSpin", main, "SPIN\n转盘", {0, 0.5f}, {200, -60}, {300, 150}, nullptr, kPanelLight,
                   kCream, Icon::Wheel);
  // Half outside the right edge: the caption grows into the button's corner in large text.
  auto* badge = Box(e, "notificationSpin", spin->gameObject(), {1, 1}, {4, -10}, {54, 54}, kRed, "disc");
  badge->raycastTarget = false;
  Text(e, "Text", badge->gameObject(), "!", Size(Type::Body), {0.5f, 0.5f}, {0, 0}, {54, 54});
  badge->gameObject()->SetActive(false);
  m->notificationSpin = badge->gameObject();

  // First run: a pointer to the play button.
  if (!p.light) {
    auto* hint = e.CreateObject("onboardingPlay", main);
    eng::RectOf(hint).Place({0.5f, 0.5f}, {0, -195}, {1000, 100});
    menu_icons::Make(e, "arrow", hint, Icon::Next, {0, 0.5f}, {40, 0}, 70, kAmber)
        ->transform()
        .localRotation = eng::Euler(0, 0, 90);
    // "First" only until the first hunt has begun.
    const bool hunted = store::Get(keys::OneTimeMainMenuFlow) == 1;
    // Narrow enough that large text stays clear of the free-mission row on its right; a line
    // grows only as far as it fits, never wrapping a word off on its own.
    auto* hintText = Text(e, "Text", hint, "", Size(Type::Body), {0.5f, 0.5f}, {0, 0}, {560, 100}, kAmber);
    hintText->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    PointerWording::Add(hintText, hunted ? "Tap PLAY for your next hunt\n点击开始，开始下一次狩猎"
                                         : "Tap PLAY to start your first hunt\n点击开始，开始第一次狩猎");
    hint->SetActive(false);
    m->onboardingElements.push_back(hint);
  }
}

}  // namespace game::menu_ui
