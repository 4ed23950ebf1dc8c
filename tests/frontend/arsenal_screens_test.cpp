// The gun and skin screens in the real menu: opened by the state machine, pressed like a
// player would, the held arrow, the coin displays, the popup and the 3-D stand.
#include <gtest/gtest.h>

#include "arsenal/gun_stand.h"
#include "arsenal/weapon_customize_handler.h"
#include "arsenal/weapons_handler.h"
#include "frontend/menu_fixture.h"
#include "frontend/open_menu.h"
#include "frontend/store_gun_cards.h"

namespace {

class ArsenalScreensTest : public MenuFixture {
 protected:
  void Open(Selected_Menu m) {
    Menu().selectedMenu = m;
    Menu().HideAllMenus();
    Menu().SelectedMenu(m);
    Frames(1);
  }
  WeaponsHandler& Weapons() { return *E().FindObjectOfType<WeaponsHandler>(); }
  WeaponCustomizeHandler& Skins() { return *E().FindObjectOfType<WeaponCustomizeHandler>(); }
  GunStand* Stand() { return E().FindObjectOfType<GunStand>(); }
  // A click as the pointer gives it: the menu's buttons read the clicked element.
  void Press(const eng::Ref<eng::GameObject>& o) { E().Service<eng::EventSystem>().Click(o.get()); }
};

TEST_F(ArsenalScreensTest, BuyingARifleThroughTheScreenPaysAndRefreshesEveryCoinText) {
  store::Set(keys::OnBoarded, 1);
  store::Set(keys::Coins, 999);
  Load();
  CloseAllPopups();
  Open(Selected_Menu::LevelSelectionCompaign);
  Open(Selected_Menu::WeaponSelectionSniper);
  EXPECT_TRUE(Active("weaponSelectionSniper"));
  WeaponsHandler& w = Weapons();
  for (auto& b : w.btnBack)
    EXPECT_EQ(b->GetComponent<OpenMenu>()->openMenu, Selected_Menu::LevelSelectionCompaign);

  Press(w.sniperGuns[1]);  // CheyTac, 1000
  EXPECT_EQ(Pref(keys::Gun), 7);
  EXPECT_FALSE(w.btnNextSniper->activeInHierarchy());
  Press(w.btnBuySniperGun);
  EXPECT_TRUE(Active("alertNotEnoughCoins"));
  EXPECT_TRUE(Arsenal().sniperGunsData.IsLocked(1));
  CloseAllPopups();

  store::Set(keys::Coins, 1000);
  Press(w.btnBuySniperGun);
  EXPECT_FALSE(Active("alertNotEnoughCoins"));
  EXPECT_EQ(Pref(keys::Coins), 0);
  EXPECT_FALSE(Arsenal().sniperGunsData.IsLocked(1));
  EXPECT_EQ(Arsenal().sniperGunsData.Selected_Gun(), 1);
  for (auto& t : Menu().coins) EXPECT_EQ(t->text, "0");
  EXPECT_TRUE(w.btnNextSniper->activeInHierarchy());
  EXPECT_TRUE(w.btnCustomizeSniperGun->activeInHierarchy());

  // On to the skins of the rifle just bought: four of them, the first in use.
  Press(w.btnCustomizeSniperGun);
  Frames(1);
  EXPECT_TRUE(Active("customizePanelSniper"));
  WeaponCustomizeHandler& c = Skins();
  int shown = 0;
  for (auto& entry : c.sniperGuns) shown += entry->activeInHierarchy();
  EXPECT_EQ(shown, 4);
  EXPECT_TRUE(c.btnNextSniper->activeInHierarchy());

  // Leaving for the loading panel with the rifle written for the hunt.
  Press(c.btnNextSniper);  // btnNextSniperSkin
  EXPECT_TRUE(Active("loadingMenu"));
  EXPECT_EQ(Pref(keys::Gun), 7);
}

// The store's rifle cards say what the inventory says, however it changed while the store was
// built: a purchase on the weapon screen, a prize put straight into the inventory.
TEST_F(ArsenalScreensTest, StoreCardsFollowTheInventoryAndLeadToTheirWeaponScreen) {
  store::Set(keys::OnBoarded, 1);
  store::Set(keys::Coins, 1000);
  Load();
  CloseAllPopups();
  Open(Selected_Menu::StoreMenu);
  Click("tabSniperRifles");
  Frames(1);
  auto& cards = *Obj("sniperRiflesPanel")->GetComponent<StoreGunCards>();
  auto label = [&](int k) { return cards.prices[std::size_t(k)]->text; };
  EXPECT_EQ(label(0), "IN USE  使用中");
  EXPECT_EQ(label(1), "1000 COINS  金币");

  // The card of rifle 1 opens its weapon screen on it; buying there and going back shows it.
  Click("sniperRiflesPanelNext");
  Frames(120);
  E().Service<eng::EventSystem>().Click(cards.prices[1]->transform().parent()->Find("btnView")->gameObject());
  Frames(1);
  WeaponsHandler& w = Weapons();
  EXPECT_TRUE(Active("weaponSelectionSniper"));
  EXPECT_EQ(w.tempSelectedSniper, 1);
  EXPECT_TRUE(w.btnBuySniperGun->activeInHierarchy()) << "a locked gun's card leads to its buy control";
  EXPECT_EQ(store::Get(keys::Load_Scene), SceneForLevel(Mode::Campaign, 1))
      << "no hunt chosen: HUNT plays Campaign";
  Press(w.btnBuySniperGun);
  for (auto& b : w.btnBack) EXPECT_EQ(b->GetComponent<OpenMenu>()->openMenu, Selected_Menu::StoreMenu);
  Press(w.btnBack.front());
  Click("tabSniperRifles");
  Frames(1);
  EXPECT_TRUE(Active("storeMenu"));
  EXPECT_EQ(label(0), "OWNED  已拥有");
  EXPECT_EQ(label(1), "IN USE  使用中");

  // A prize unlocks rifle 2 behind the store's back.
  Arsenal().sniperGunsData.SetLockedUnlocked(2);
  Frames(1);
  EXPECT_EQ(label(2), "OWNED  已拥有");
  EXPECT_NE(cards.prices[1]->color, cards.prices[2]->color) << "the gun in use stands out";
}

TEST_F(ArsenalScreensTest, TwentyHeldFramesScrollTheWholeList) {
  store::Set(keys::OnBoarded, 1);
  Load();
  CloseAllPopups();
  Open(Selected_Menu::WeaponSelectionOther);
  WeaponsHandler& w = Weapons();
  eng::ScrollRect& list = *w.scrollRectOtherGun;
  list.SetVerticalNormalizedPosition(1);
  w.Scroll_Down_Other();
  Frames(10);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0.5f, 0.02f);
  Frames(10);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0.0f, 0.02f);
  w.Scroll_Up_Other();
  list.SetVerticalNormalizedPosition(0.4f);
  Frames(5);
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0.4f, 0.001f) << "released: the list stays";
}

// A click on an arrow, with or without the press a pointer gives first, moves the list by one
// entry and stops at either end.
TEST_F(ArsenalScreensTest, AClickOnAnArrowMovesTheListOneEntry) {
  store::Set(keys::OnBoarded, 1);
  Load();
  CloseAllPopups();
  Open(Selected_Menu::WeaponSelectionSniper);
  WeaponsHandler& w = Weapons();
  eng::ScrollRect& list = *w.scrollRectSniper;
  list.SetVerticalNormalizedPosition(1);
  const float entry = (list.content->sizeDelta.y / float(w.sniperGuns.size())) /
                      (list.content->sizeDelta.y - eng::RectOf(list.gameObject()).sizeDelta.y);
  ASSERT_LT(entry, 1.0f);
  // The pointer's press starts the held scroll for a frame or two before the click.
  w.Scroll_Down_Sniper();
  Frames(2);
  w.Scroll_Up_Sniper();
  Click("scrollArrowSniper");
  EXPECT_NEAR(list.verticalNormalizedPosition(), 1 - entry, 1e-3f);
  Click("scrollArrowSniperUp");
  EXPECT_NEAR(list.verticalNormalizedPosition(), 1, 1e-3f);
  Click("scrollArrowSniperUp");
  EXPECT_NEAR(list.verticalNormalizedPosition(), 1, 1e-3f) << "the top holds";
  for (int k = 0; k < 8; ++k) Click("scrollArrowSniper");
  EXPECT_NEAR(list.verticalNormalizedPosition(), 0, 1e-3f) << "the foot holds";
}

TEST_F(ArsenalScreensTest, TheStandShowsTheGunOfTheScreenThatIsUp) {
  store::Set(keys::OnBoarded, 1);
  Load();
  CloseAllPopups();
  ASSERT_NE(Stand(), nullptr);
  EXPECT_FALSE(Stand()->standCamera->enabled()) << "no arsenal screen is up";
  Open(Selected_Menu::WeaponSelectionSniper);
  Frames(1);
  EXPECT_TRUE(Stand()->standCamera->enabled());
  EXPECT_EQ(Stand()->gunModel->model, "gun:6");
  Weapons().Select_Sniper_Gun(3);  // looking at a locked rifle shows it too
  Frames(1);
  EXPECT_EQ(Stand()->gunModel->model, "gun:9");
  Open(Selected_Menu::WeaponSelectionOther);
  Frames(1);
  EXPECT_EQ(Stand()->gunModel->model, "gun:0");
  // A locked skin previewed on the rifle's skin screen dresses the model.
  Open(Selected_Menu::CustomizePanelSniper);
  Skins().Select_Sniper_Skin(2);
  Frames(1);
  EXPECT_EQ(Stand()->gunModel->model, "gun:6");
  EXPECT_EQ(Stand()->gunModel->skin,
            GunSkinTexture(*Arsenal().sniperTextures.weapons[0].skins[2].gunTexture));
  // Its viewport is the picture's rectangle.
  eng::Rect r = eng::RectOf(Skins().gunMainSniper->gameObject())
                    .ScreenRect(eng::Screen::width(), eng::Screen::height());
  EXPECT_NEAR(Stand()->standCamera->viewportRect.x, r.x / float(eng::Screen::width()), 1e-4f);
  Open(Selected_Menu::MainMenu);
  Frames(1);
  EXPECT_FALSE(Stand()->standCamera->enabled());
}

TEST_F(ArsenalScreensTest, TheLightMenuHasTheScreensWithoutTheStand) {
  store::Set(keys::OnBoarded, 1);
  store::Set(keys::LowEndDevice, 1);
  Load();
  CloseAllPopups();
  EXPECT_EQ(Stand(), nullptr);
  Open(Selected_Menu::WeaponSelectionSniper);
  Weapons().Select_Sniper_Gun(2);
  EXPECT_EQ(Weapons().gunMain->sprite, Arsenal().sniperTextures.weapons[2].skins[0].texture->name);
  EXPECT_EQ(Pref(keys::Gun), 8);
}

}  // namespace
