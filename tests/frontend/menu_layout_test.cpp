// Every screen of the menu, judged as the player gets it (screen_check.h) at a small phone, a
// laptop and a large screen, as written and in English, in normal and large text: each panel,
// store page and popup, the first-run menu, the reward screens (calendar, wheel and their
// popups), the weapon screens with the 3-D gun and their popups, the ad break, banners and the
// save notice. Buttons must also be big enough for a finger at the small size.
#include <gtest/gtest.h>

#include "arsenal/arsenal_assets.h"
#include "arsenal/gun_stand.h"
#include "arsenal/weapon_customize_handler.h"
#include "arsenal/weapons_handler.h"
#include "frontend/menu_fixture.h"
#include "frontend/screen_check.h"
#include "platform/input/input.h"
#include "platform/storage/save_status.h"
#include "rewards/daily_reward.h"
#include "rewards/sw_manager.h"
#include "scenes/save_notice.h"
#include "services/ads_manager.h"

namespace {

using eng::GameObject;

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

// The first start: the main menu with its pointer to PLAY; and the light menu of a low-end
// device, every panel.
TEST_F(MenuLayout, FirstRunAndLightMenus) {
  Load();
  CheckShown("first run");
  Everything(9999999);
  store::Set(keys::LowEndDevice, 1);
  Load();
  for (int state = 0; state < kSelectedMenuCount; ++state) {
    auto s = Selected_Menu(state);
    if (s == Selected_Menu::RateUs || s == Selected_Menu::MoreGames) continue;
    Show(s);
    CheckShown("light, state " + std::to_string(state));
    if (s == Selected_Menu::LoadingMenu) AdsManager::Instance->HideRectBanner();
  }
}

// The calendar, the wheel and their popups, over the main menu.
TEST_F(MenuLayout, RewardScreensAndTheirPopups) {
  Everything(9999999);
  Load();
  Show(Selected_Menu::MainMenu);
  auto* calendar = E().FindObjectOfType<DailyReward>();
  ASSERT_NE(calendar, nullptr);
  calendar->dailyrewardPanel->SetActive(true);
  Frames(1);
  CheckShown("calendar");
  calendar->rewardsubPanel->SetActive(true);
  CheckShown("calendar prize");
  calendar->rewardsubPanel->SetActive(false);
  calendar->openSpinPanel();
  Frames(1);
  auto* wheel = E().FindObjectOfType<SWManager>();
  ASSERT_NE(wheel, nullptr);
  for (bool spinLeft : {true, false}) {
    wheel->rewardNotAvailable->SetActive(!spinLeft);
    for (auto& b : wheel->SpinButton) b->gameObject()->SetActive(spinLeft);
    CheckShown(spinLeft ? "wheel" : "wheel, no spin left");
  }
  for (GameObject* popup : {wheel->spinsubPanel.get(), wheel->rewardTakenPanel.get()}) {
    popup->SetActive(true);
    CheckShown("wheel " + popup->name);
    popup->SetActive(false);
  }
}

// The weapon and skin screens with the turning gun, and the popup a purchase without the coins
// brings up over it.
TEST_F(MenuLayout, WeaponScreensWithTheGunAndTheirPopups) {
  Everything(0);
  Load();
  for (auto s : {Selected_Menu::WeaponSelectionSniper, Selected_Menu::WeaponSelectionOther,
                 Selected_Menu::CustomizePanelSniper, Selected_Menu::CustomizePanelOtherGun}) {
    const std::string name = "state " + std::to_string(int(s));
    Show(s);
    Frames(2);  // the stand takes the screen's picture area
    auto* stand = E().FindObjectOfType<GunStand>();
    ASSERT_TRUE(stand && stand->standCamera->enabled()) << name << ": the 3-D gun is part of what is judged";
    CheckShown(name + " with the gun");
    const Armoury side = s == Selected_Menu::WeaponSelectionSniper || s == Selected_Menu::CustomizePanelSniper
                             ? Armoury::Sniper
                             : Armoury::Other;
    if (s == Selected_Menu::WeaponSelectionSniper || s == Selected_Menu::WeaponSelectionOther) {
      auto* w = E().FindObjectOfType<WeaponsHandler>();
      w->Select_Gun(side, 1);
      w->Buy(side);
    } else {
      auto* c = E().FindObjectOfType<WeaponCustomizeHandler>();
      c->Select_Skin(side, 1);
      c->Buy_Skin(side);
    }
    Frames(2);
    EXPECT_TRUE(Menu().alertNotEnoughCoins->activeInHierarchy()) << name;
    CheckShown(name + " with NOT ENOUGH COINS");
    CloseAllPopups();
  }
}

// The notice that progress is not saved, along the bottom of the menu's screens.
TEST_F(MenuLayout, SaveNoticeOverTheMenu) {
  Everything(9999999);
  Load();
  game::ShowSaveNoticeIfNeeded(E());
  E().Service<eng::SaveStatus>().SetProblem("layout", game::kSaveFailingText);
  Frames(1);
  ASSERT_FALSE(E().FindAllNamed(game::kSaveNoticeName).empty());
  for (auto s :
       {Selected_Menu::MainMenu, Selected_Menu::ModeMenu, Selected_Menu::LevelSelectionCompaign,
        Selected_Menu::WeaponSelectionSniper, Selected_Menu::StoreMenu, Selected_Menu::SettingMenu}) {
    Show(s);
    Frames(1);
    CheckShown("state " + std::to_string(int(s)) + " with the save notice");
  }
}

}  // namespace
