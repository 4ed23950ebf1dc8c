// The two stored moments: "PlayDate" as a binary date and "TIME_REWARD_KEY" as text, in
// several zones.
#include "rewards/reward_dates.h"

#include <gtest/gtest.h>

#include "platform/device/clock.h"

namespace {

using eng::DateTime;
using eng::WallClock;

struct ZoneCase {
  const char* zone;
  DateTime local;
  long long expected;  // worked out by hand: UTC ticks since 0001-01-01, bit 63 set
};

class RewardDates : public ::testing::Test {
 protected:
  ~RewardDates() override { WallClock::SetTimeZone(""); }
};

TEST_F(RewardDates, PlayDateIsUtcTicksMarkedLocal) {
  const ZoneCase cases[] = {
      // 2026-12-25T10:00:00 UTC = 639337896000000000 ticks.
      {"UTC0", {2026, 12, 25, 10, 0, 0}, -8584034140854775808LL},
      // Tokyo is 9 hours ahead: 08:00 there is 23:00 UTC the day before.
      {"JST-9", {2026, 12, 25, 8, 0, 0}, -8584034536854775808LL},
      // New York in summer time is 4 hours behind: 20:30 is 00:30 UTC the next day.
      {"EST5EDT,M3.2.0,M11.1.0", {2026, 7, 4, 20, 30, 0}, -8584183954854775808LL},
      // Berlin on the morning summer time begins, before the change: 01:30 CET = 00:30 UTC.
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2027, 3, 28, 1, 30, 0}, -8583954130854775808LL},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.zone);
    WallClock::SetTimeZone(c.zone);
    std::int64_t ticks = WallClock::LocalToUtc(c.local) * eng::kTicksPerSecond;
    EXPECT_EQ(rewards::ToBinaryDate(ticks), c.expected);
    EXPECT_LT(rewards::ToBinaryDate(ticks), 0);
    auto back = rewards::ReadPlayDate(rewards::PlayDateText(ticks));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Iso(), c.local.Iso());
  }
}

TEST_F(RewardDates, PlayDateReadsBackInTheZoneOfTheReader) {
  WallClock::SetTimeZone("UTC0");
  std::string stored =
      rewards::PlayDateText(WallClock::LocalToUtc({2026, 12, 25, 23, 30, 0}) * eng::kTicksPerSecond);
  WallClock::SetTimeZone("JST-9");
  EXPECT_EQ(rewards::ReadPlayDate(stored)->Iso(), "2026-12-26T08:30:00");
  // Across the night summer time begins, the local hour jumps from 02:00 to 03:00.
  WallClock::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  std::int64_t before = WallClock::LocalToUtc({2027, 3, 28, 1, 59, 59});
  EXPECT_EQ(WallClock::UtcToLocal(before + 1).Iso(), "2027-03-28T03:00:00");
}

TEST_F(RewardDates, UnreadablePlayDates) {
  for (const char* bad :
       {"", "yesterday", "12 ", " 12", "+5", "-8584034140854775808x", "99999999999999999999",
        // both kind bits set: no such kind
        "-1"}) {
    EXPECT_FALSE(rewards::ReadPlayDate(bad)) << bad;
  }
  // A value without the local mark holds the wall time itself.
  EXPECT_EQ(rewards::ReadPlayDate("639337896000000000")->Iso(), "2026-12-25T10:00:00");
}

TEST_F(RewardDates, TimeRewardTextReadsBackToTheSecond) {
  DateTime t{2026, 2, 3, 4, 5, 6};
  std::string text = rewards::TimeRewardText(t);
  EXPECT_EQ(text, "02/03/2026 04:05:06");
  EXPECT_EQ(rewards::ReadTimeRewardText(text)->Iso(), t.Iso());
  EXPECT_EQ(rewards::ReadTimeRewardText("2026-02-03T04:05:06")->Iso(), t.Iso());
  for (const char* bad : {"", "soon", "13/01/2026 00:00:00", "02/30/2026 00:00:00", "02/03/2026 24:00:00",
                          "02/03/2026 04:05:06 PM", "-2/03/2026 04:05:06"})
    EXPECT_FALSE(rewards::ReadTimeRewardText(bad)) << bad;
}

}  // namespace
