// The free mission in the real menu: ready on a fresh install, the 24-hour countdown, the tiles,
// the video that skips the wait, and the hidden video control on low-end devices.
#include <gtest/gtest.h>

#include "rewards/reward_dates.h"
#include "rewards_fixture.h"

namespace {

class TimeRewardTest : public RewardsTest {
 protected:
  TimeRewardTest() { SetOnline(true); }
};

TEST_F(TimeRewardTest, FreshInstallIsReadyAndClaimingStartsTheDay) {
  OpenMenu();
  EXPECT_EQ(TextOf("RemainingTimeText"), "Reward Is Ready");
  EXPECT_TRUE(Active("ClaimButton"));
  EXPECT_FALSE(Active("ClaimVedioAdBtn"));
  EXPECT_FALSE(Obj("Days_0")->transform().GetChild(2).gameObject()->activeSelf());
  EXPECT_TRUE(Obj("Days_1")->transform().GetChild(2).gameObject()->activeSelf());
  Click("ClaimButton");
  EXPECT_EQ(Pref(keys::DailyMissionModeMenu), 1);
  EXPECT_EQ(Pref(keys::LevelDailyMissionMenu), 1);
  EXPECT_EQ(Pref(keys::CurrentDay), 1);
  EXPECT_EQ(Pref(keys::FirstFreeReward), 1);
  EXPECT_EQ(store::Get(keys::TIME_REWARD_KEY), "12/25/2026 10:00:00");
  EXPECT_TRUE(Active("adBreak"));
  EXPECT_EQ(store::Get(keys::Load_Scene), "jungle day");
  Frames(1);
  std::string text = TextOf("RemainingTimeText");
  EXPECT_TRUE(text == "下次免费奖励: 23:59:59" || text == "下次免费奖励: 23:59:58") << text;
  EXPECT_FALSE(Obj("ClaimButton")->activeSelf());
  EXPECT_TRUE(Obj("ClaimVedioAdBtn")->activeSelf());
  EXPECT_TRUE(Obj("Days_0")->transform().GetChild(2).gameObject()->activeSelf());
  EXPECT_FALSE(Obj("Days_1")->transform().GetChild(2).gameObject()->activeSelf());
}

TEST_F(TimeRewardTest, CountdownTextAndTheDayAfter) {
  EXPECT_EQ(MyTimeRewardScript::CountdownText((1 * 3600 + 5 * 60 + 9) * eng::kTicksPerSecond),
            "下次免费奖励: 1:05:09");
  EXPECT_EQ(MyTimeRewardScript::CountdownText((23 * 3600 + 59 * 60 + 59) * eng::kTicksPerSecond + 9'999'999),
            "下次免费奖励: 23:59:59");
  store::Set(keys::FirstFreeReward, 1);
  // A second more than that, less the few frames the menu takes to open.
  store::Set(keys::TIME_REWARD_KEY, "12/24/2026 11:05:10");
  OpenMenu();
  EXPECT_EQ(TextOf("RemainingTimeText"), "下次免费奖励: 1:05:09");
  EXPECT_TRUE(TimeReward()->TimeRun);
  // 24 hours after the claim it is ready.
  SetClock("2026-12-25T11:05:10");
  Frames(1);
  EXPECT_EQ(TextOf("RemainingTimeText"), "Reward Is Ready");
  EXPECT_TRUE(Active("ClaimButton"));
  EXPECT_TRUE(Obj("ClaimButton")->GetComponent<eng::Button>()->interactable);
  // A clock set back two hours after a claim: the text tells the whole wait, not its last hours.
  Click("ClaimButton");
  SetClock("2026-12-25T09:05:10");
  Frames(1);
  std::string text = TextOf("RemainingTimeText");
  EXPECT_TRUE(text == "下次免费奖励: 26:00:00" || text == "下次免费奖励: 25:59:59") << text;
  EXPECT_TRUE(TimeReward()->TimeRun);
}

TEST_F(TimeRewardTest, SeventhTileWrapsAndUnreadableTimeIsReadyAtOnce) {
  store::Set(keys::FirstFreeReward, 1);
  store::Set(keys::CurrentDay, 6);
  store::Set(keys::TIME_REWARD_KEY, "not a time");
  OpenMenu();
  EXPECT_EQ(TextOf("RemainingTimeText"), "Reward Is Ready");
  Click("ClaimButton");
  EXPECT_EQ(Pref(keys::LevelDailyMissionMenu), 7);
  EXPECT_EQ(Pref(keys::CurrentDay), 0);
}

TEST_F(TimeRewardTest, DaylightSavingMovesTheWallClockCountdown) {
  // Claimed just before summer time begins; the countdown reads local wall time.
  eng::WallClock::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  SetClock("2027-03-28T01:00:00");
  OpenMenu();
  Click("ClaimButton");
  SetClock("2027-03-28T04:00:00");  // two real hours later
  Frames(1);
  EXPECT_EQ(TextOf("RemainingTimeText"), "下次免费奖励: 21:00:00");
}

TEST_F(TimeRewardTest, VideoSkipsTheWaitAndOpensTheMission) {
  store::Set(keys::FirstFreeReward, 1);
  store::Set(keys::CurrentDay, 2);
  store::Set(keys::TIME_REWARD_KEY, rewards::TimeRewardText({2026, 12, 25, 9, 0, 0}));
  OpenMenu();
  SetOnline(false);
  Click("ClaimVedioAdBtn");
  EXPECT_NE(AdsManager::Instance->rewardType, RewardType::TimeReward);
  SetOnline(true);
  Ads().SetAllReady(true);
  Click("ClaimVedioAdBtn");
  EXPECT_EQ(AdsManager::Instance->rewardType, RewardType::TimeReward);
  EXPECT_TRUE(Ads().Finish());
  Frames(2);
  EXPECT_EQ(Pref(keys::LevelDailyMissionMenu), 3);
  EXPECT_EQ(Pref(keys::CurrentDay), 3);
  EXPECT_TRUE(Active("loadingMenu"));
  EXPECT_EQ(store::Get(keys::TIME_REWARD_KEY), "12/25/2026 10:00:00");
}

TEST_F(TimeRewardTest, LowEndDevicesHaveNoVideoControl) {
  store::Set(keys::LowEndDevice, 1);
  store::Set(keys::FirstFreeReward, 1);
  OpenMenu();
  EXPECT_FALSE(Active("rewardBtn"));
  store::Set(keys::LowEndDevice, 0);
  Relaunch();
  EXPECT_TRUE(Active("rewardBtn"));
}

}  // namespace
