// From a fresh data folder through the real binary: win coins, buy a rifle and one of its skins
// on the menu's screens, hunt with it in that skin, and find both owned and in use after a relaunch.
#include <gtest/gtest.h>

#include "e2e/run_game.h"

namespace {

std::string Args(const std::filesystem::path& dir) { return e2e::DriverArgs(dir, 11); }

// One won Campaign level 1: the result screen pays 1 x 20 + 500 coins.
std::string WinCampaignLevel1() {
  // Mode, level and gun are set again before each load, so every repeat hunts the same level with
  // the same gun and earns the same 520 coins.
  return "pref set CampaignMode int 1\n"
         "pref set LevelCampaign int 1\n"
         "pref set Gun int 6\n"
         "load jungle day\n"
         "wait 1.2\n"
         "click #btnStart\n"  // past the briefing
         "step 30\n"
         "aim #Tyrannosaurus_Rex\n"
         "input down Fire1\n"
         "step 200\n"
         "input up Fire1\n"
         "until-scene GameCompleteScene 15\n"
         "step 30\n";
}

// Both paths end in a slash because the scripts append the name of a row, such as sniperGuns_1.
constexpr const char* kSniperList = "Canvas/allPanels/weaponSelectionSniper/scrollRectSniper/Content/";
constexpr const char* kSkinList = "Canvas/allPanels/customizePanelSniper/skinListSniper/Content/";

TEST(ArsenalE2E, CoinsWonInLevelsBuyARifleAndASkinThatStayAfterARelaunch) {
  auto dir = e2e::TempDir("arsenal");
  std::string commands = "pref set OnBoarded int 1\n";
  // Four wins give 2080 coins. Three would give 1560, enough for the rifle or the skin at 1000
  // each but not for both.
  for (int k = 0; k < 4; ++k) commands += WinCampaignLevel1();
  // The order matters: the menu's advert is closed before anything is clicked, the level is picked
  // before the weapon screen opens, and the rifle is bought before its skins are customized. The
  // last Next button then leads into the hunt.
  commands += std::string("pref get Coins\n") +  // 4 x 520
              "load Menu\nstep 5\nads close\nstep 120\n"
              "call MenuHandler.HideAllMenus\ncall MenuHandler.SelectedMenu 7\n"
              "call LevelsHandler.OpenLevel_Campaign 1\n"
              "call MenuHandler.HideAllMenus\ncall MenuHandler.SelectedMenu 5\nstep 2\n"
              "click " +
              kSniperList +
              "sniperGuns_1\n"  // CheyTac, 1000
              "click #btnBuySniperGun\n"
              "click #btnCustomizeSniperGun\nstep 2\n"
              "click " +
              kSkinList +
              "sniperSkins_1\n"  // Woodland, 1000
              "click #btnBuySniperSkin\n"
              "pref get Coins\n"
              "click #btnNextSniperSkin\n"
              "until-scene jungle day 15\nwait 1.2\nclick #btnStart\nstep 60\nstate\n"
              "peek WornSkin.wearing\n";
  auto first = e2e::RunGame(Args(dir), commands, dir);
  // The command is named by how it begins, and k picks its k-th occurrence. A lost hunt never
  // reaches the result scene, so its own wait is the reply that fails.
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(first.Reply("until-scene GameCompleteScene", k).value("ok", false))
        << "hunt " << k << " was lost";
  // Occurrence 0 was read before the shopping and occurrence 1 after it.
  EXPECT_EQ(first.Reply("pref get Coins", 0)["value"], 2080) << "4 x (1 x 20 + 500)";
  EXPECT_EQ(first.Reply("pref get Coins", 1)["value"], 80) << "1000 + 1000 spent";
  auto state = first.Reply("state");
  EXPECT_EQ(state["scene"], "jungle day");
  // Row 1 of the sniper list is gun number 7, the row index plus 6. The wins were played with gun
  // 6, so 7 can only come from the purchase.
  EXPECT_EQ(state["gun"]["number"], 7) << "the bought rifle is the one equipped";
  EXPECT_EQ(first.Reply("peek WornSkin.wearing")["value"], "CheyTac Woodland") << "in the skin bought";
  EXPECT_TRUE(std::filesystem::exists(dir / "inventory_0.pso"));

  // Same data folder, new process: what the second run knows about the rifle, the skin and the
  // coins must have been read back from disk.
  auto second = e2e::RunGame(Args(dir),
                             "until-scene Menu 20\nstep 5\nads close\nstep 60\n"
                             "peek WeaponsHandler.tempSelectedSniper\n"
                             "peek WeaponCustomizeHandler.tempSelectedSniper_Skin\n"
                             "pref get Coins\n"
                             "call MenuHandler.HideAllMenus\ncall MenuHandler.SelectedMenu 5\nstep 1\n"
                             "get " +
                                 std::string(kSniperList) +
                                 "sniperGuns_1/lock\n"
                                 "get " +
                                 std::string(kSniperList) + "sniperGuns_2/lock\n",
                             dir);
  // The menu counts by row, so the rifle that was gun 7 in the hunt is 1 here.
  EXPECT_EQ(second.Reply("peek WeaponsHandler.tempSelectedSniper")["value"], 1) << "the rifle in use";
  EXPECT_EQ(second.Reply("peek WeaponCustomizeHandler.tempSelectedSniper_Skin")["value"], 1)
      << "its skin in use";
  EXPECT_EQ(second.Reply("pref get Coins")["value"], 80);
  // Occurrences of "get" count only commands that begin with it, so the earlier "pref get Coins"
  // is not among them.
  EXPECT_FALSE(second.Reply("get", 0)["activeInHierarchy"].get<bool>()) << "owned: no lock badge";
  // The unbought rifle is the control: it proves that a lock badge is reported as active when
  // there is one.
  EXPECT_TRUE(second.Reply("get", 1)["activeInHierarchy"].get<bool>()) << "still locked";
  std::filesystem::remove_all(dir);
}

}  // namespace
