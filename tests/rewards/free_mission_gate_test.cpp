// The free-mission list is reached only through the timed reward, and opens only the mission the
// reward chose: the mode menu's card claims, goes back to a mission not yet won, or shows the wait.
#include <gtest/gtest.h>

#include "rewards/reward_dates.h"
#include "rewards_fixture.h"

namespace {

class FreeMissionGateTest : public RewardsTest {
 protected:
  FreeMissionGateTest() {
    SetOnline(true);
    store::Set(keys::OnBoarded, 1);
  }
  std::string Under(const std::string& object, const std::string& path) {
    auto* t = Obj(object)->transform().Find(path);
    return t ? t->gameObject()->GetComponent<eng::Text>()->text : "<none>";
  }
  std::string CardLine() { return Under("btnDailyMissionMenu", "progress"); }
  std::string WaitText() { return Under("freeMissionWait", "dialog/body"); }
  static std::string Mission(int level) { return "DailyMissionLevelsMenu_" + std::to_string(level - 1); }
  // The one open mission of the list, 0 when none is.
  int OpenMission() {
    int open = 0;
    for (int level = 1; level <= 7; ++level) {
      auto* b = Obj(Mission(level));
      bool usable = b->GetComponent<eng::Button>()->interactable;
      EXPECT_EQ(b->transform().GetChild(2).gameObject()->activeSelf(), !usable) << "lock mark of " << level;
      if (usable) {
        EXPECT_EQ(open, 0) << "missions " << open << " and " << level << " both open";
        open = level;
      }
    }
    return open;
  }
  void PressCard() {
    Click("btnPlay");
    Click("btnDailyMissionMenu");
    Frames(1);
  }
  // A claim an hour ago: 23 hours to wait.
  void ClaimedAnHourAgo() {
    store::Set(keys::FirstFreeReward, 1);
    store::Set(keys::TIME_REWARD_KEY, rewards::TimeRewardText({2026, 12, 25, 9, 0, 0}));
  }
};

TEST_F(FreeMissionGateTest, TheCardClaimsAReadyRewardAndOpensItsMissionAlone) {
  store::Set(keys::CurrentDay, 3);
  OpenMenu();
  EXPECT_EQ(OpenMission(), 0) << "nothing open before a reward chose";
  PressCard();
  EXPECT_TRUE(Active("levelSelectionDailyMissionsMenu"));
  EXPECT_FALSE(Active("mainMenu"));
  EXPECT_EQ(OpenMission(), 4);
  EXPECT_EQ(Pref(keys::LevelDailyMissionMenu), 4);
  EXPECT_EQ(Pref(keys::DailyMissionModeMenu), 1);
  EXPECT_EQ(Pref(keys::CurrentDay), 4);
  EXPECT_TRUE(TimeReward()->TimeRun) << "the claim started the 24 hours";
  EXPECT_THROW(Click(Mission(5)), eng::UiError);
  Frames(100);  // the claim's advert break
  Ads().Close();
  Frames(40);

  // Back out, tap another mode's level, come back: the card returns to the same mission, chosen
  // again, on this visit and after the app restarts.
  Click("levelSelectionDailyMissionsMenuBack");
  Click("btnCampaign");
  Click("campaignLevels_0");
  EXPECT_EQ(Pref(keys::CampaignMode), 1);
  Click("levelSelectionCompaignBack");
  Click("btnDailyMissionMenu");
  EXPECT_TRUE(Active("levelSelectionDailyMissionsMenu"));
  EXPECT_EQ(Pref(keys::DailyMissionModeMenu), 1);
  EXPECT_EQ(Pref(keys::CampaignMode), 0);
  Relaunch();
  PressCard();
  EXPECT_TRUE(Active("levelSelectionDailyMissionsMenu"));
  EXPECT_EQ(OpenMission(), 4);
  EXPECT_EQ(Pref(keys::CurrentDay), 4) << "no second claim";
}

TEST_F(FreeMissionGateTest, TheMainMenusClaimOpensTheMissionItChose) {
  OpenMenu();
  Click("ClaimButton");
  EXPECT_TRUE(Active("levelSelectionDailyMissionsMenu"));
  EXPECT_FALSE(Active("mainMenu"));
  EXPECT_EQ(OpenMission(), 1);
}

TEST_F(FreeMissionGateTest, DuringTheWaitTheCardShowsTheTimeLeftAndItsVideo) {
  ClaimedAnHourAgo();
  OpenMenu();
  Frames(1);
  EXPECT_EQ(CardLine().rfind("Next in 22:59:5", 0), 0u) << CardLine();
  PressCard();
  EXPECT_FALSE(Active("levelSelectionDailyMissionsMenu"));
  EXPECT_TRUE(Active("freeMissionWait"));
  EXPECT_EQ(WaitText().rfind("The next free mission opens in 22:59:5", 0), 0u) << WaitText();
  EXPECT_NE(WaitText().find(".\nWatch a video to play it now."), std::string::npos) << WaitText();
  EXPECT_EQ(OpenMission(), 0);
  // The video skips the wait straight into the mission it chooses.
  Ads().SetAllReady(true);
  Click("freeMissionWaitWatch");
  EXPECT_FALSE(Active("freeMissionWait"));
  EXPECT_TRUE(Ads().Finish());
  Frames(2);
  EXPECT_TRUE(Active("loadingMenu"));
  EXPECT_EQ(Pref(keys::LevelDailyMissionMenu), 1);
  EXPECT_EQ(Pref(keys::FreeMissionWaiting), 1);
}

TEST_F(FreeMissionGateTest, AWonMissionWaitsForTheNextRewardThenTheCardClaims) {
  ClaimedAnHourAgo();
  store::Set(keys::LevelDailyMissionMenu, 2);
  store::Set(keys::CurrentDay, 2);
  store::Set(keys::FreeMissionWaiting, 0);  // mission 2 was won
  store::Set(keys::LowEndDevice, 1);
  OpenMenu();
  PressCard();
  EXPECT_TRUE(Active("freeMissionWait"));
  EXPECT_TRUE(E().FindAllNamed("freeMissionWaitWatch").empty()) << "no videos on a low-end device";
  EXPECT_EQ(WaitText().find("Watch"), std::string::npos) << WaitText();
  // The wait ends with the notice up: it goes, and the card claims the next mission.
  SetClock("2026-12-26T09:00:01");
  Frames(2);
  EXPECT_FALSE(Active("freeMissionWait"));
  EXPECT_EQ(CardLine(), "Ready: claim your mission");
  Click("btnDailyMissionMenu");
  EXPECT_TRUE(Active("levelSelectionDailyMissionsMenu"));
  EXPECT_EQ(OpenMission(), 3);
}

TEST_F(FreeMissionGateTest, TheLastMissionShowsWholeInTheList) {
  store::Set(keys::CurrentDay, 6);
  OpenMenu();
  Click("ClaimButton");
  Frames(1);
  EXPECT_EQ(OpenMission(), 7);
  auto* button = Obj(Mission(7));
  auto view = eng::RectOf(Obj("scrollRectDailyMissionMenu")).ScreenRect(1920, 1080);
  auto b = eng::RectOf(button).ScreenRect(1920, 1080);
  EXPECT_GE(b.xMin(), view.xMin());
  EXPECT_LE(b.xMax(), view.xMax());
}

}  // namespace
