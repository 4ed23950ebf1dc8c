/*
 * Checks calendar time and device services: parsing and printing date-times, a clock that engine
 * frames drive, and the recorded effects of reachability, vibration, store pages and quitting. The
 * clock and device are reached through static calls, after the test has created an engine.
 */
#include "platform/device/clock.h"
#include "platform/device/device.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace {

using eng::DateTime;

TEST(DateTime, ParsePrintAndDifferences) {
  DateTime t;
  ASSERT_TRUE(DateTime::Parse("2026-12-23T23:59:30", t));
  EXPECT_EQ(t.Iso(), "2026-12-23T23:59:30");
  // 23:59:30 plus 31 s passes midnight by one second, so the day changes too.
  DateTime next = DateTime::FromTotalSeconds(t.TotalSeconds() + 31);
  EXPECT_EQ(next.Iso(), "2026-12-24T00:00:01");
  DateTime leap;
  ASSERT_TRUE(DateTime::Parse("2028-02-28 12:00:00", leap));
  // 2028 is a leap year, so 86400 s after 28 February is the 29th.
  EXPECT_EQ(DateTime::FromTotalSeconds(leap.TotalSeconds() + 86400).Iso(), "2028-02-29T12:00:00");
  EXPECT_EQ(DateTime::FromTotalSeconds((DateTime{1, 1, 1}.TotalSeconds())).Iso(), "0001-01-01T00:00:00");
  // The count of seconds starts at the first day of year 1.
  EXPECT_EQ((DateTime{1, 1, 1}.TotalSeconds()), 0);
  for (const char* bad :
       {"", "2026-13-01T00:00:00", "2026-02-30T00:00:00", "2026-01-01T24:00:00", "tomorrow",
        "2026-01-01T-1:00:00", "2026-01-01T10:-5:00", "2026-01-01T10:00:-1", "2026-01-01T10:00:00junk"})
    EXPECT_FALSE(DateTime::Parse(bad, t)) << bad;
}

TEST(Device, ClockAdvancesWithRealTimeNotGameTime) {
  eng::Engine engine;
  DateTime start;
  ASSERT_TRUE(DateTime::Parse("2026-12-23T10:00:00", start));
  eng::Clock::State().Set(start);
  engine.time().timeScale = 0;
  for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60);
  // 120 frames of 1/60 s are 2 s, counted in full although timeScale is 0.
  EXPECT_EQ(eng::Clock::Now().Iso(), "2026-12-23T10:00:02");
}

TEST(Device, ReachabilityVibrationAndStorePages) {
  eng::Engine engine;
  EXPECT_TRUE(eng::Device::Online());
  eng::Device::SetReachability(eng::NetworkReachability::NotReachable);
  EXPECT_FALSE(eng::Device::Online());
  eng::Device::Vibrate();
  eng::Device::OpenURL("https://example.invalid/store");
  EXPECT_EQ(eng::Device::State().vibrations, 1);
  ASSERT_EQ(eng::Device::State().openedUrls.size(), 1u);
  EXPECT_GT(eng::Device::SystemMemoryMB(), 0);
  eng::Device::Quit();
  EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
