// The calendar in the real menu: when it opens, what each day pays, and the day's spin.
#include <gtest/gtest.h>

#include "arsenal/persistable_so.h"
#include "arsenal/weapon_customize_handler.h"
#include "platform/content/asset_json.h"
#include "platform/storage/prefs.h"
#include "platform/ui/shine_effect.h"
#include "rewards/reward_dates.h"
#include "rewards_fixture.h"

namespace {

class DailyRewardTest : public RewardsTest {
 protected:
  void Won() { store::Set(keys::ShowReward, 1); }
  bool Offered(int day) {
    for (int d = 1; d <= 7; ++d)
      if (Active("rewards_" + std::to_string(d - 1)) != (d == day)) return false;
    return Active("dailyrewardPanel");
  }
  void Claim(int day) {
    Click("rewards_" + std::to_string(day - 1));
    Frames(1);
  }
};

TEST_F(DailyRewardTest, NeverWonGetsTheSpinButNoCalendar) {
  OpenMenu();
  EXPECT_FALSE(Active("dailyrewardPanel"));
  EXPECT_FALSE(store::Has(keys::PlayDate));
  EXPECT_EQ(SWManager::numOfDraws, 1);
  EXPECT_EQ(Pref(keys::SpinAvailable), 1);
  EXPECT_TRUE(Active("notificationSpin"));
}

TEST_F(DailyRewardTest, FirstCheckOpensDayOneAndItsClaimPaysAThousand) {
  Won();
  OpenMenu();
  ASSERT_TRUE(Offered(1));
  auto* shine = Obj("shine_0")->GetComponent<eng::ShineEffect>();
  ASSERT_NE(shine, nullptr);
  EXPECT_TRUE(shine->playing() && shine->loop);
  EXPECT_EQ(rewards::ReadPlayDate(store::Get(keys::PlayDate))->Iso(), "2026-12-25T10:00:00");
  Claim(1);
  EXPECT_EQ(Pref(keys::LastTaken), 2);
  EXPECT_EQ(Pref(keys::DayRewardTaken), 1);
  EXPECT_EQ(Pref(keys::Coins), 1000);
  EXPECT_EQ(TextOf("gotReward"), "你获得了 1000 金钱!");
  EXPECT_EQ(TextOf("coinss_0"), "1000");
  EXPECT_TRUE(Active("rewardsubPanel"));
  EXPECT_FALSE(Active("rewards_0"));
  Click("onSubreward");
  EXPECT_FALSE(Active("dailyrewardPanel"));
}

TEST_F(DailyRewardTest, EachDayPaysItsRifleAndSkinAndSavesTheInventory) {
  struct Case {
    int day, rifle;
    bool unlocked;
    int skin;
    const char* text;
  };
  const Case cases[] = {
      {2, 0, true, 4, "你解锁了 M24 皮肤!"},
      {3, 4, true, 2, "你解锁了 M1-10 免费皮肤!"},
      {4, 1, false, 1, "你解锁了 CheyTac 皮肤!"},  // in use while still locked
      {5, 2, true, -1, "你解锁了 M24 狙击枪!"},
      {6, 3, true, 2, "你解锁了 莫辛狙击枪皮肤!"},
      {7, 5, true, 2, "你解锁了 Steyr Scout 狙击枪免费皮肤!"},
  };
  Won();
  store::Set(keys::PlayDate, rewards::PlayDateText(eng::Clock::UtcTicks()));
  int date = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.day));
    store::Set(keys::LastTaken, c.day);
    SetClock("2027-01-0" + std::to_string(date++) + "T12:00:00");
    Relaunch();
    ASSERT_TRUE(Offered(c.day));
    Claim(c.day);
    EXPECT_EQ(Pref(keys::LastTaken), c.day + 1);
    EXPECT_EQ(TextOf("gotReward"), c.text);
    EXPECT_EQ(Sniper().Selected_Gun(), c.rifle);
    EXPECT_EQ(Sniper().IsLocked(c.rifle), !c.unlocked);
    if (c.skin >= 0) {
      EXPECT_FALSE(Sniper().IsSkinLocked(c.skin));
      EXPECT_EQ(Sniper().Selected_Skin(), c.skin);
      // The skin screen shows the prize at once: no lock badge, and it is the skin shown.
      auto* skins = E().FindObjectOfType<WeaponCustomizeHandler>(true);
      EXPECT_EQ(skins->tempSelectedSniper_Skin, c.skin);
      EXPECT_FALSE(
          skins->sniperGuns[std::size_t(c.skin)]->transform().GetChild(0).gameObject()->activeSelf());
    }
    // The file holds the prize already, not only the memory.
    WeaponsData onDisk = Sniper();
    onDisk.Used(-1);
    PersistableSO* saver = E().FindObjectOfType<PersistableSO>();
    std::vector<DataAsset*> assets = saver->objectsToPersist;
    saver->objectsToPersist = {&onDisk};
    saver->Load();
    saver->objectsToPersist = assets;
    EXPECT_EQ(onDisk.Selected_Gun(), c.rifle);
  }
  // After the seventh claim the calendar has no eighth day: the panel opens with no control.
  SetClock("2027-01-09T12:00:00");
  Relaunch();
  EXPECT_EQ(Pref(keys::LastTaken), 8);
  EXPECT_TRUE(Offered(0));
}

TEST_F(DailyRewardTest, NewDaysSkippedDaysClockSetBackAndTheSameDate) {
  Won();
  OpenMenu();
  Claim(1);
  // Same date, reward claimed, spin not yet used: the spin again, no calendar.
  SWManager::numOfDraws = 0;
  Relaunch();
  EXPECT_FALSE(Active("dailyrewardPanel"));
  EXPECT_EQ(SWManager::numOfDraws, 1);
  // Spin used too: nothing at all.
  store::Set(keys::DaySpinTaken, 1);
  Relaunch();
  EXPECT_FALSE(Active("dailyrewardPanel"));
  EXPECT_EQ(SWManager::numOfDraws, 0);
  // Three days skipped: the next unclaimed day, not a later one.
  SetClock("2026-12-29T09:00:00");
  Relaunch();
  EXPECT_TRUE(Offered(2));
  EXPECT_EQ(Pref(keys::DaySpinTaken), 0);
  EXPECT_EQ(SWManager::numOfDraws, 1);
  // The check runs once per run of the app: back in the menu nothing opens again.
  Click("backRewardBtn");
  OpenMenu();
  EXPECT_FALSE(Active("dailyrewardPanel"));
  // A clock set back a day counts as a new day.
  store::Set(keys::DayRewardTaken, 1);
  store::Set(keys::DaySpinTaken, 1);
  SetClock("2026-12-28T09:00:00");
  Relaunch();
  EXPECT_TRUE(Offered(2));
  EXPECT_EQ(Pref(keys::DayRewardTaken), 0);
}

TEST_F(DailyRewardTest, TheDateIsTheLocalOneInTheCurrentZone) {
  Won();
  SetClock("2026-12-25T14:30:00");
  OpenMenu();
  Claim(1);
  store::Set(keys::DaySpinTaken, 1);
  // An hour later it is still the 25th in London but already the 26th in Tokyo.
  eng::WallClock::SetTimeZone("JST-9");
  SetClock("2026-12-26T00:30:00");
  Relaunch();
  EXPECT_TRUE(Offered(2));
  // The night summer time begins: 01:30 and 03:30 are one calendar day.
  eng::WallClock::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  SetClock("2027-03-28T01:30:00");
  Relaunch();
  Claim(2);
  store::Set(keys::DaySpinTaken, 1);
  SetClock("2027-03-28T03:30:00");
  Relaunch();
  EXPECT_FALSE(Active("dailyrewardPanel"));
  SetClock("2027-03-29T00:10:00");
  Relaunch();
  EXPECT_TRUE(Offered(3));
}

// An unreadable date counts as a new day and is written afresh: the calendar offers the next day
// and the spin comes back, that day and the days after.
TEST_F(DailyRewardTest, UnreadablePlayDateCountsAsANewDayAndIsRewritten) {
  for (const char* stored : {"last tuesday", "", "-1", "99999999999999999999999"}) {
    SCOPED_TRACE(std::string("PlayDate \"") + stored + "\"");
    Won();
    store::Set(keys::PlayDate, stored);
    store::Set(keys::LastTaken, 3);
    store::Set(keys::DayRewardTaken, 1);
    store::Set(keys::DaySpinTaken, 1);
    SetClock("2027-02-10T12:00:00");
    Relaunch();
    EXPECT_TRUE(Offered(3));
    EXPECT_TRUE(DailyReward::gameStart);
    EXPECT_EQ(SWManager::numOfDraws, 1);
    EXPECT_EQ(Pref(keys::DaySpinTaken), 0);
    auto rewritten = rewards::ReadPlayDate(store::Get(keys::PlayDate));
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->Iso(), "2027-02-10T12:00:00");
    Claim(3);
    store::Set(keys::DaySpinTaken, 1);  // the day's spin used
    Relaunch();
    EXPECT_FALSE(Active("dailyrewardPanel")) << "the same day again";
    SetClock("2027-02-11T09:00:00");
    Relaunch();
    EXPECT_TRUE(Offered(4));
    EXPECT_EQ(Pref(keys::DaySpinTaken), 0) << "the next day's spin";
  }
}

TEST_F(DailyRewardTest, MenuButtonsOpenTheCalendarAndTheWheel) {
  OpenMenu();
  Click("btnDailyReward");
  EXPECT_TRUE(Active("dailyrewardPanel"));
  EXPECT_FALSE(Active("rewards_0"));  // nothing offered today: nothing to claim
  EXPECT_EQ(Analytics().Events().back(), "Daily_Reward_Btn");
  Click("backRewardBtn");
  Click("btnSpin");
  EXPECT_TRUE(Active("dailyspin"));
  EXPECT_EQ(Analytics().Events().back(), "Spin_Wheel");
  Click("backBtn");
  EXPECT_FALSE(Active("dailyspin"));
}

}  // namespace

namespace {

// A prize whose keys reached the store but whose inventory file did not (the process was killed
// in between): the next menu finishes the file from the store's copy.
TEST_F(DailyRewardTest, APrizeCutShortIsFinishedAtTheNextMenu) {
  WeaponsData won = Sniper();
  won.SetLockedUnlocked(4);
  won.Used(4);
  store::Set(keys::Sixth_Ele, 1);
  eng::Prefs::SetString("Primeval_PendingInventory_0", asset_json::Dump(won.ToJson()));
  OpenMenu();
  EXPECT_FALSE(Sniper().IsLocked(4));
  EXPECT_EQ(Sniper().Selected_Gun(), 4);
  EXPECT_EQ(eng::Prefs::GetString("Primeval_PendingInventory_0"), "");
  EXPECT_TRUE(std::filesystem::exists(folder / "inventory_0.pso"));
}

}  // namespace
