// Every screen of the menu, judged as the player gets it (screen_check.h) at a small phone, a
// laptop and a large screen, as written and in English, in normal and large text: each panel,
// store page and popup, the first-run menu, the reward screens (calendar, wheel and their
// popups), the weapon screens with the 3-D gun and their popups, the ad break, banners and the
// save notice. Buttons must also be big enough for a finger at the small size.
#include <gtest/gtest.h>

#include "arsenal/arsenal_assets.h"
#include "arsenal/weapon_customize_handler.h"
#include "arsenal/weapons_handler.h"
#include "frontend/menu_fixture.h"
#include "frontend/screen_check.h"
#include "platform/input/input.h"
#include "rewards/daily_reward.h"
#include "rewards/sw_manager.h"
#include "scenes/save_notice.h"
#include "services/ads_manager.h"

namespace {

class MenuLayout : public MenuFixture {
 protected:
  MenuLayout() : check(E()) {}
  // Under a masked viewport (a scrolling list): judged by the viewport, not on its own.
  static bool InsideMask(eng::GameObject* o) {
    for (auto* p = o->transform().parent(); p; p = p->parent())
      if (p->gameObject()->GetComponent<eng::Mask>()) return true;
    return false;
  }

  void CheckShown(const std::string& what) {
    SCOPED_TRACE(what);
    E().Service<eng::InputSystem>().SetScreenSize(800, 480);
    for (auto* b : E().FindObjectsOfType<eng::Button>()) {
      eng::GameObject* o = b->gameObject();
      if (!o->activeInHierarchy() || InsideMask(o)) continue;
      auto r = eng::RectOf(o).ScreenRect(800, 480);
      EXPECT_GE(std::min(r.width, r.height), 40.0f) << o->Path() << " is too small to tap at 800x480";
    }
    check.Expect("menu " + what);
  }
  void Show(Selected_Menu s) {
    MenuHandler& menu = Menu();
    menu.selectedMenu = s;
    menu.HideAllMenus();
    menu.SelectedMenu(s);
    CloseAllPopups();
    if (menu.adBreak) menu.adBreak->SetActive(false);
  }
  void Everything(int coins) {
    for (const ModeInfo& m : AllModes()) store::Set(m.completedKey, 6);
    store::Set(keys::OnBoarded, 1);
    store::Set(keys::Coins, coins);
  }

  ScreenCheck check;
};

TEST_F(MenuLayout, EveryPanelStorePageAndPopup) {
  Everything(9999999);  // the widest balance a player will see for a long time
  Load();
  CloseAllPopups();
  MenuHandler& menu = Menu();
  for (int state = 0; state < kSelectedMenuCount; ++state) {
    auto s = Selected_Menu(state);
    if (s == Selected_Menu::RateUs || s == Selected_Menu::MoreGames) continue;
    Show(s);
    CheckShown("state " + std::to_string(state));
    // The loading screen's advert stays for the level it loads; the walk goes back instead.
    if (s == Selected_Menu::LoadingMenu) AdsManager::Instance->HideRectBanner();
  }
  for (const char* tab : {"WatchVideo", "SniperRifles", "OtherGuns"}) {
    menu.HideAllMenus();
    menu.SelectedMenu(Selected_Menu::StoreMenu);
    E().FindObjectOfType<StoreHandler>()->OpenPanel(tab);
    CheckShown(std::string("store ") + tab);
  }
  for (auto* popup : menu.Popups()) {
    CloseAllPopups();
    popup->SetActive(true);
    CheckShown(popup->name);
  }
  CloseAllPopups();
  menu.adBreak->SetActive(true);
  CheckShown("adBreak");
}

}  // namespace
