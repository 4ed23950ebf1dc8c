/*
 * Builds the store screen: a column of three tabs, a free coins panel and two pagers that show one
 * gun per page. A tab press passes the tab's name to StoreHandler, which is given the three
 * panels, while StoreTabHighlight holds tabs and panels in matching order. StoreGunCards gets the
 * price texts and the weapon data, and a card's VIEW button leaves through OpenGunScreen, which
 * switches the menu, selects the gun and points the back buttons here. Page, price and dot number
 * k belong to gun k.
 */
#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "arsenal/weapons_handler.h"
#include "art/gameplay_preview.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/open_menu.h"
#include "frontend/scroll_snap_rect2.h"
#include "frontend/store_gun_cards.h"
#include "frontend/store_handler.h"
#include "frontend/store_tab_highlight.h"
#include "menu_parts_internal.h"
#include "platform/ui/event_system.h"
#include "scenes/content_check.h"
#include "scenes/flow_ui.h"
#include "scenes/hud_layout.h"
#include "scenes/level_content.h"
#include "scenes/menu_icons.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "state/progress_store.h"

namespace game::menu_ui {

// The weapon screen of a store card's gun, on that gun; its back leads to the store again. With
// no hunt chosen yet its HUNT takes the Campaign's current level rather than a scene of nothing.
static void OpenGunScreen(MenuHandler* m, LevelsHandler* levels, WeaponsHandler* weapons, bool sniper,
                          int gun) {
  const std::string scene = store::Get(keys::Load_Scene);
  // A saved scene name counts only if the engine can find it. Otherwise the choice falls to
  // Campaign, at level 1 or above: a CurrentLevel of 0 becomes 1, while 7 stays 7.
  if (levels && (scene.empty() || !m->engine().scenes().Find(scene))) {
    levels->SetMode(Mode::Campaign);
    levels->SetScene(Mode::Campaign, std::max(1, CurrentLevel(Mode::Campaign, 1)));
  }
  // Hide first, then show: the other order would hide the weapon screen just opened.
  m->HideAllMenus();
  m->selectedMenu = sniper ? Selected_Menu::WeaponSelectionSniper : Selected_Menu::WeaponSelectionOther;
  m->SelectedMenu(m->selectedMenu);
  if (!weapons) return;
  weapons->Select_Gun(sniper ? Armoury::Sniper : Armoury::Other, gun);
  // Every back button in the list is redirected, not just the one on the opened screen, and stays
  // so until its openMenu is set again. Null entries and buttons without an OpenMenu are passed
  // over.
  for (auto& back : weapons->btnBack)
    if (auto* open = back ? back->GetComponent<OpenMenu>() : nullptr)
      open->openMenu = Selected_Menu::StoreMenu;
}

// One gun per page of a pager, with the page icons below and previous/next buttons.
GameObject* BuildGunPager(MenuParts& p, GameObject* parent, const std::string& name, WeaponsData& data,
                          bool sniper) {
  eng::Engine& e = p.e;
  auto* group = flow_ui::Group(e, name, parent, false);
  auto* view =
      Box(e, name + "Pager", group, {0.5f, 0.5f}, {0, 40}, {900, 520}, kPanelLight, "rounded")->gameObject();
  // The mask cuts off whatever lies outside the 900 by 520 window, so neighbouring pages stay
  // hidden.
  view->AddComponent<eng::Mask>();
  auto* content = e.CreateObject("Content", view);
  eng::RectOf(content).Place({0.5f, 0.5f}, {0, 0}, {900, 520});
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->content = &eng::RectOf(content);
  scroll->vertical = false;
  // Without inertia a released drag does not coast on, which would work against the snapping to a
  // page.
  scroll->inertia = false;
  auto* pager = view->AddComponent<ScrollSnapRect2>();
  auto* cards = group->AddComponent<StoreGunCards>();
  // A pointer to the caller's data, not a copy, so the data must outlive the cards.
  cards->data = &data;
  cards->lockedColor = kCoin;
  cards->ownedColor = kCream;
  cards->inUseColor = kGreen;
  int count = int(data.weaponData.size());
  for (int k = 0; k < count; ++k) {
    auto* page = e.CreateObject("page_" + std::to_string(k), content);
    eng::RectOf(page).Place({0.5f, 0.5f}, {0, 0}, {900, 520});
    menu_icons::Make(e, "icon", page, sniper ? Icon::Rifle : Icon::Pistol, {0.5f, 0.5f}, {-110, 70}, 260,
                     kAmber);
    // A null gun still gets a page with an empty name, which keeps the prices and dots in step
    // with the gun numbers.
    const auto* w = data.Gun(k);
    Text(e, "name", page, w ? w->name : "", Size(Type::Heading), {0.5f, 0}, {0, 130}, {860, 70});
    cards->prices.push_back(Text(e, "price", page, "", Size(Type::Body), {0.5f, 0}, {0, 60}, {860, 60}));
    // The card leads to the gun on its weapon screen, to buy it or take it.
    Btn(
        e, "btnView", page, "VIEW  查看", {0.5f, 0.5f}, {250, 70}, {240, 100},
        [m = p.menu, levels = p.levels, weapons = p.weapons, sniper, k] {
          // The lambda holds the handler pointers and k by value, since p is a reference that the
          // button may outlast.
          OpenGunScreen(m, levels, weapons, sniper, k);
        },
        kAmber, kAmberDark);
  }
  // Needs the price texts and the three colours in place, hence after the loop.
  cards->Refresh();
  auto* icons = e.CreateObject("pageSelectionIcons", group);
  eng::RectOf(icons).Place({0.5f, 0.5f}, {0, -260}, {60.0f * float(count), 50});
  for (int k = 0; k < count; ++k) {
    // Dots stand 60 apart, measured from the strip's left edge: with 4 guns the strip is 240 wide
    // and the dots sit at 30, 90, 150 and 210. With no guns there are neither dots nor pages.
    auto* dot = Box(e, "dot_" + std::to_string(k), icons, {0, 0.5f}, {30 + 60.0f * float(k), 0}, {24, 24},
                    kCream, "dot_small");
    dot->raycastTarget = false;
  }
  pager->pageSelectionIcons = icons;
  pager->unselectedPage = "dot_small";
  pager->selectedPage = "dot_large";
  pager->prevButton = Btn(e, name + "Prev", group, "", {0.5f, 0.5f}, {-540, 40}, {120, 160}, nullptr, kAmber,
                          kAmberDark, Icon::Back)
                          ->gameObject();
  pager->nextButton = Btn(e, name + "Next", group, "", {0.5f, 0.5f}, {540, 40}, {120, 160}, nullptr, kAmber,
                          kAmberDark, Icon::Next)
                          ->gameObject();
  Text(e, "hint", group, "Choose and buy guns before each hunt  出发前选择武器", Size(Type::Caption),
       {0.5f, 0.5f}, {0, -330}, {1100, 50}, kMuted);
  return group;
}

void BuildStore(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  StoreHandler* st = p.store;
  auto* panel = Screen(e, m, "storeMenu", p.panels, "STORE  商店", Selected_Menu::MainMenu);
  m->storeMenu = panel;
  struct Tab {
    StoreHandler::Tabs tab;
    const char* caption;
    Icon icon;
  };
  const Tab tabs[] = {{StoreHandler::Tabs::WatchVideo, "FREE COINS 免费", Icon::Video},
                      {StoreHandler::Tabs::SniperRifles, "RIFLES 步枪", Icon::Rifle},
                      {StoreHandler::Tabs::OtherGuns, "GUNS 枪械", Icon::Pistol}};
  auto* highlight = panel->AddComponent<StoreTabHighlight>();
  highlight->selectedColor = {0.22f, 0.34f, 0.24f, 1};
  highlight->selectedTextColor = kAmber;
  highlight->plainColor = kPanelLight;
  highlight->plainTextColor = kCream;
  for (int i = 0; i < 3; ++i) {
    // The name serves both the button's object name and OpenPanel, and is copied into the lambda
    // because the string ends with this turn of the loop. The tabs sit at -280, -450 and -620.
    std::string tabName = StoreHandler::TabName(tabs[i].tab);
    auto* tab = Btn(
        e, "tab" + tabName, panel, tabs[i].caption, {0, 1}, {240, -280 - 170.0f * float(i)}, {400, 140},
        [st, tabName] { st->OpenPanel(tabName); }, kPanelLight, kCream, tabs[i].icon);
    highlight->tabs.push_back(tab->gameObject()->GetComponent<eng::Image>());
  }
  auto* area = Box(e, "tabArea", panel, {0.5f, 0.5f}, {230, -60}, {1360, 820}, kPanel)->gameObject();

  auto* video = flow_ui::Group(e, "watchVideoPanel", area);
  menu_icons::Make(e, "coinIcon", video, Icon::Coin, {0.5f, 0.5f}, {0, 180}, 240, kCoin);
  auto* amount = Text(e, "amount", video, "+300 COINS  金币", Size(Type::Title), {0.5f, 0.5f}, {0, -10},
                      {1100, 100}, kCoin);
  amount->fontStyle = eng::FontStyle::Bold;
  auto* body = Text(e, "body", video, "Watch a short video to earn 300 coins\n观看短视频获得300金币",
                    Size(Type::Body), {0.5f, 0.5f}, {0, -120}, {1200, 120}, kCream);
  auto* watch = Btn(
      e, "btnWatchVideo", video, "WATCH  观看", {0.5f, 0.5f}, {0, -280}, {460, 140},
      [m] { m->ShowRewardedAds(); }, kGreen, kCream, Icon::Video);
  // A low-end device is never sent a video: no WATCH that could never play, but the way to coins.
  if (AdsManager::Instance && AdsManager::Instance->IsLowDevice()) {
    // The button and the amount are hidden, while the coin picture and the reworded body stay.
    // Without an AdsManager instance this branch is skipped and WATCH remains.
    watch->gameObject()->SetActive(false);
    amount->gameObject()->SetActive(false);
    body->text = "No videos on this device: win hunts to earn coins\n此设备不提供视频：赢得狩猎获得金币";
  }
  st->watchVideoPanel = video;
  st->sniperRiflesPanel = BuildGunPager(p, area, "sniperRiflesPanel", p.arsenal.sniperGunsData, true);
  st->otherGunsPanel = BuildGunPager(p, area, "otherGunsPanel", p.arsenal.otherGunsData, false);
  // Same order as the tabs table, so index i means the same tab in both lists.
  highlight->panels = {st->watchVideoPanel, st->sniperRiflesPanel, st->otherGunsPanel};
}

}  // namespace game::menu_ui
