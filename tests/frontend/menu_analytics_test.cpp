// The menu's analytics: the menu-screen event, the Adventure card's event held back while the
// mode is locked, and the player's switch that stops all of it.
#include <gtest/gtest.h>

#include "frontend/menu_fixture.h"
#include "state/prefs_keys.h"

namespace {

class MenuAnalytics : public MenuFixture {
 protected:
  // Stored before any Load(), so each case opens the menu as a player who is past the first-run
  // guide.
  MenuAnalytics() { store::Set(keys::OnBoarded, 1); }
};

TEST_F(MenuAnalytics, TheMenuLogsItsEventAndTheAdventureCardOnlyOnceOpen) {
  Load();
  EXPECT_EQ(Count("ent_mainMenu"), 1);
  Click("btnPlay");
  Click("adventureMode");
  EXPECT_TRUE(Active("notificationAdventureMode"));
  EXPECT_EQ(Count("Btn_Adventure"), 0) << "locked";

  // 9 is above the 5 completed Campaign levels that keep Adventure locked, so the next Load()
  // opens it. Its greeting pops up too, and has to be closed before btnPlay can be clicked.
  store::Set(keys::LevelCompletedCampaign, 9);
  Load();
  EXPECT_EQ(Count("ent_mainMenu"), 2) << "every time the menu starts";
  CloseAllPopups();
  Click("btnPlay");
  Click("adventureMode");
  EXPECT_TRUE(Active("levelSelectionAdventure"));
  EXPECT_EQ(Count("Btn_Adventure"), 1);
}

TEST_F(MenuAnalytics, TheShareSwitchShowsAndSetsTheStoredChoice) {
  Load();
  Click("btnSettings");
  EXPECT_EQ(TextOf("shareUsageData"), "ON 开") << "on until the player says no";
  Click("btnshareUsageData");
  EXPECT_EQ(TextOf("shareUsageData"), "OFF 关");
  EXPECT_EQ(Pref(keys::ShareUsageData), 0);
  Load();
  // The count runs across loads: the 1 is from the first Load(), before the switch went off, so
  // the second added nothing. The third, with the switch on again, makes it 2.
  EXPECT_EQ(Count("ent_mainMenu"), 1) << "nothing logged while off";
  Click("btnSettings");
  EXPECT_EQ(TextOf("shareUsageData"), "OFF 关") << "the stored choice shows";
  Click("btnshareUsageData");
  EXPECT_EQ(Pref(keys::ShareUsageData), 1);
  Load();
  EXPECT_EQ(Count("ent_mainMenu"), 2);
}

}  // namespace
