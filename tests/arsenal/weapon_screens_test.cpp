// The gun selection and skin screens on a small controller object: picking, buying, the back
// road, and what a relaunch finds.
#include <gtest/gtest.h>

#include "arsenal/coin_purchase.h"
#include "arsenal/gun_stand.h"
#include "screens_fixture.h"

namespace {

using Screens = ScreensTest;

struct BuyCase {
  int coins;
  bool bought;
};

TEST_F(Screens, BuyingAGunPaysUnlocksAndSurvivesARelaunch) {
  // One coin short, then the exact price. Both rounds share one menu, so its counters add up: the
  // refusal raises alerts to 1 and the purchase must leave it there. The refused round has to come
  // first, because the other unlocks the gun.
  for (BuyCase c : {BuyCase{999, false}, BuyCase{1000, true}}) {
    SCOPED_TRACE(c.coins);
    store::Set(keys::Coins, c.coins);
    weapons->Select_Sniper_Gun(1);  // CheyTac, 1000 coins
    EXPECT_EQ(PriceOf(weapons->btnBuySniperGun), "1000");
    weapons->BuySniper();
    EXPECT_EQ(store::Get(keys::Coins), c.bought ? 0 : c.coins);
    EXPECT_EQ(assets->sniperGunsData.IsLocked(1), !c.bought);
    EXPECT_EQ(menu->alerts, 1);  // the first round's
    EXPECT_EQ(menu->coinRefreshes, c.bought ? 1 : 0);
    EXPECT_EQ(Shown(weapons->btnNextSniper), c.bought);
    EXPECT_EQ(Shown(weapons->btnCustomizeSniperGun), c.bought);
    EXPECT_EQ(Shown(weapons->btnBuySniperGun), !c.bought);
    EXPECT_EQ(Badge(weapons->sniperGuns[1]), !c.bought);
    EXPECT_EQ(std::filesystem::exists(saver->FilePath(0)), c.bought);  // saved at once, or untouched
  }
  EXPECT_EQ(assets->sniperGunsData.Selected_Gun(), 1);
  // Rifles are stored as 6 plus their index, so rifle 1 gives 7, while other guns are stored as
  // the plain index.
  EXPECT_EQ(store::Get(keys::Gun), 7);

  // From here assets, weapons and saver point into the new engine. A pointer or reference kept
  // from before this call would dangle.
  Relaunch();
  EXPECT_FALSE(assets->sniperGunsData.IsLocked(1));
  EXPECT_EQ(assets->sniperGunsData.Selected_Gun(), 1);
  EXPECT_EQ(weapons->tempSelectedSniper, 1);
  EXPECT_TRUE(Shown(weapons->btnNextSniper));
  EXPECT_EQ(store::Get(keys::Coins), 0);
}

TEST_F(Screens, PickingWritesGunAndShowsTheRightControls) {
  weapons->Select_Sniper_Gun(3);  // locked
  // A locked gun's number is written too: 6 + 3 = 9, although the inventory still has rifle 0 in
  // use.
  EXPECT_EQ(store::Get(keys::Gun), 9);
  EXPECT_FALSE(Shown(weapons->btnNextSniper));
  EXPECT_TRUE(Shown(weapons->btnBuySniperGun));
  EXPECT_FALSE(Shown(weapons->btnCustomizeSniperGun));
  EXPECT_EQ(PriceOf(weapons->btnBuySniperGun), "10000");
  EXPECT_EQ(weapons->gunMain->sprite, "sniper picture 3");
  EXPECT_EQ(assets->sniperGunsData.Selected_Gun(), 0);  // looking is not owning

  weapons->Select_Other_Gun(0);  // owned
  EXPECT_EQ(store::Get(keys::Gun), 0);
  EXPECT_TRUE(Shown(weapons->btnNextOtherGun));
  EXPECT_FALSE(Shown(weapons->btnBuyOtherGun));
  EXPECT_TRUE(Shown(weapons->btnCustomizeOtherGun));

  // Opening the screen again starts from the gun in use.
  weapons->Sniper_Gun_Status();
  // The look at locked rifle 3 is forgotten, and the stored number moves from other gun 0 back to
  // rifle 0, which is 6.
  EXPECT_EQ(weapons->tempSelectedSniper, 0);
  EXPECT_EQ(store::Get(keys::Gun), 6);
  EXPECT_TRUE(Shown(weapons->btnNextSniper));
  for (int k = 0; k < kEntries; ++k) EXPECT_EQ(Badge(weapons->sniperGuns[k]), k != 0) << k;

  // A gun with no picture stops the pick before anything changes.
  weapons->Select_Sniper_Gun(kEntries);
  EXPECT_EQ(weapons->tempSelectedSniper, 0);
  EXPECT_EQ(store::Get(keys::Gun), 6);
}

TEST_F(Screens, BackLeadsToTheLevelListOfTheMode) {
  // Selected_Mode value -> Selected_Menu value, -1 for unchanged.
  const int table[][2] = {{0, 7}, {1, 8}, {2, 12}, {3, 21}, {4, 22}, {5, -1}, {6, -1}, {7, -1}, {8, -1}};
  for (auto [mode, target] : table) {
    SCOPED_TRACE(mode);
    // Targets left from the mode before would make the empty check fail from mode 5 on.
    menu->backTargets.clear();
    weapons->Set_BackBtn_Status(mode);
    EXPECT_EQ(WeaponsHandler::BackTarget(mode), target);
    if (target < 0) {
      EXPECT_TRUE(menu->backTargets.empty());
    } else {
      // Both back buttons must have been set. The check comes before the loop because operator[]
      // would quietly add a 0 for a button that was not.
      ASSERT_EQ(menu->backTargets.size(), 2u);
      for (auto& b : weapons->btnBack) EXPECT_EQ(menu->backTargets[b.get()], target);
    }
  }
}

TEST_F(Screens, TheSkinScreenOpensOnTheSkinInUse) {
  // The M24 wears skin 0; previewing locked skin 2 dresses the rifle but keeps skin 0 in use.
  auto& material = *assets->sniperTextures.weapons[0].material;
  skins->Select_Sniper_Skin(2);
  EXPECT_EQ(material.mainTexture, assets->sniperTextures.weapons[0].skins[2].gunTexture);
  EXPECT_TRUE(Shown(skins->btnBuySniperSkin));
  EXPECT_FALSE(Shown(skins->btnNextSniper));
  EXPECT_EQ(PriceOf(skins->btnBuySniperSkin), "1200");
  EXPECT_EQ(assets->sniperGunsData.Selected_Skin(), 0);

  // Opening the screen again drops the preview, so the selection returns from skin 2 to skin 0 and
  // Next replaces Buy.
  skins->Sniper_Skin_Status();
  EXPECT_EQ(skins->tempSelectedSniper_Skin, 0);
  EXPECT_TRUE(Shown(skins->btnNextSniper));
  EXPECT_FALSE(Shown(skins->btnBuySniperSkin));
  for (int k = 0; k < kEntries; ++k) EXPECT_EQ(Badge(skins->sniperGuns[k]), k != 0) << k;

  // The other gun's screen puts nothing on a material.
  auto& otherMaterial = *assets->otherGunTextures.weapons[0].material;
  auto before = otherMaterial.mainTexture;
  skins->Select_OtherGun_Skin(1);
  EXPECT_EQ(otherMaterial.mainTexture, before);
  // The preview still shows on this screen, since the picture takes the name of the chosen skin's
  // texture.
  EXPECT_EQ(skins->gunMainOther->sprite, assets->otherGunTextures.weapons[0].skins[1].texture->name);
}

TEST_F(Screens, AGunWithFewerSkinsHidesTheSpareEntriesAndStillReselects) {
  store::Set(keys::Coins, 1000);
  weapons->Select_Sniper_Gun(1);
  // No skin handler method is called in this test, so buying the gun must itself bring the skin
  // screen over to it. Entries 0 to 3 then stay visible, and 4 and 5 are hidden.
  weapons->BuySniper();  // CheyTac: four skins
  for (int k = 0; k < kEntries; ++k) EXPECT_EQ(Shown(skins->sniperGuns[k]), k < 4) << k;
  EXPECT_EQ(skins->tempSelectedSniper_Skin, 0);
  EXPECT_TRUE(Shown(skins->btnNextSniper));
  // Child 2 is the picture, because Build creates Lock and Caption before it.
  EXPECT_EQ(skins->sniperGuns[1]->transform().GetChild(2).gameObject()->GetComponent<eng::Image>()->sprite,
            assets->sniperTextures.weapons[1].skins[1].texture->name);
}

TEST_F(Screens, BuyingASkinAtTheExactBalance) {
  // One coin below the price of 800, so the purchase must be refused with nothing taken.
  store::Set(keys::Coins, 799);
  skins->Select_Sniper_Skin(1);  // Classic, 800
  skins->Buy_Sniper_Skin();
  EXPECT_EQ(menu->alerts, 1);
  EXPECT_EQ(store::Get(keys::Coins), 799);
  EXPECT_TRUE(assets->sniperGunsData.IsSkinLocked(1));

  store::Set(keys::Coins, 800);
  // Skin 1 is not selected again: a refused purchase has to leave the choice in place for a second
  // try.
  skins->Buy_Sniper_Skin();
  EXPECT_EQ(store::Get(keys::Coins), 0);
  EXPECT_FALSE(assets->sniperGunsData.IsSkinLocked(1));
  EXPECT_EQ(assets->sniperGunsData.Selected_Skin(), 1);
  EXPECT_TRUE(Shown(skins->btnNextSniper));
  EXPECT_FALSE(Badge(skins->sniperGuns[1]));
  // Counts the successful purchase only; the refused one must not refresh the coins.
  EXPECT_EQ(menu->coinRefreshes, 1);

  Relaunch();
  EXPECT_FALSE(assets->sniperGunsData.IsSkinLocked(1));
  // The bought skin was saved as the one in use, so the new run opens on 1 instead of 0.
  EXPECT_EQ(skins->tempSelectedSniper_Skin, 1);
}

TEST_F(Screens, HeldArrowsScrollOnlyWhileHeld) {
  weapons->Scroll_Down_Sniper();
  EXPECT_TRUE(weapons->mouseDownSniper);
  weapons->Scroll_Up_Sniper();
  EXPECT_FALSE(weapons->mouseDownSniper);
  weapons->Scroll_Down_Other();
  // The flag stays up until after the frames below, so they run with the arrow held.
  EXPECT_TRUE(weapons->mouseDownOtherGun);
  Frames(3);  // no list set: nothing to move, nothing fails
  weapons->Scroll_Up_Other();
  EXPECT_FALSE(weapons->mouseDownOtherGun);
}

// A purchase the process died in the middle of: paid and noted, files not yet written.
TEST_F(Screens, APaidPurchaseIsFinishedAtTheNextLoad) {
  store::Set(keys::Coins, 0);
  // The three numbers are inventory, gun and skin, with -1 for the gun itself: 0 is the rifles, 2
  // is rifle 2. The old engine still has that rifle locked when it goes away, so the unlock can
  // come only from this note. The coins are already 0, so finishing must not need a second
  // payment.
  store::Set(keys::PendingPurchase, "0:2:-1");
  eng::Prefs::Save();
  Relaunch();
  EXPECT_FALSE(assets->sniperGunsData.IsLocked(2));
  EXPECT_EQ(assets->sniperGunsData.Selected_Gun(), 2);
  EXPECT_EQ(store::Get(keys::PendingPurchase), "");
  EXPECT_TRUE(std::filesystem::exists(saver->FilePath(0)));

  // A note naming nothing is dropped and changes nothing.
  store::Set(keys::PendingPurchase, "1:9:-1");
  eng::Prefs::Save();
  // A full copy, because Relaunch destroys the inventory it is compared with afterwards.
  WeaponsData before = assets->otherGunsData;
  Relaunch();
  EXPECT_EQ(store::Get(keys::PendingPurchase), "");
  EXPECT_TRUE(assets->otherGunsData.SameValues(before));
}

TEST(PurchaseItem, TextRoundTripsAndRejectsJunk) {
  PurchaseItem item{1, 4, 2};
  auto back = PurchaseItem::Parse(item.Text());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Text(), "1:4:2");
  // Exactly three whole numbers are accepted, with nothing after them. "1:2:3x" matters because a
  // parser that stops at the first non-digit would take it for 1, 2 and 3.
  for (const char* junk : {"", "1", "1:2", "1:2:", "a:b:c", "1:2:3:4", "1:2:3x"})
    EXPECT_FALSE(PurchaseItem::Parse(junk)) << junk;
}

}  // namespace
