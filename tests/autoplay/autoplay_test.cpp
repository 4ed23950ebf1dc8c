// The autoplay command line's level lists, the bot's angle arithmetic and its hands' record of
// what changed.
#include "autoplay/autoplay.h"

#include <gtest/gtest.h>

#include "autoplay/hands.h"
#include "autoplay/player_view.h"
#include "platform/core/engine.h"

namespace {

TEST(AutoplaySpec, NamesLevelsOrSaysWhatIsWrong) {
  struct Case {
    const char* choice;
    std::size_t count;  // 0: an error
    const char* error;
  } cases[] = {
      {"all", 129, ""},
      {"", 129, ""},
      {"Campaign", 30, ""},
      {"safariescape", 15, ""},
      {"TrophyHunt:15", 1, ""},
      {"Campaign:0", 0, "1 to 30"},
      {"Campaign:31", 0, "1 to 30"},
      {"Campaign:2x", 0, "not 2x"},
      {"Campaign:", 0, "1 to 30"},
      {"Jungle:1", 0, "unknown mode Jungle"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto levels = autoplay::ParseLevelChoice(c.choice, error);
    if (c.count == 0) {
      EXPECT_FALSE(levels) << c.choice;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.choice << ": " << error;
    } else {
      ASSERT_TRUE(levels) << c.choice << ": " << error;
      EXPECT_EQ(levels->size(), c.count) << c.choice;
    }
  }
  std::string error;
  auto one = autoplay::ParseLevelChoice("DailyMissionMenu:7", error);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->front().mode, Mode::DailyMissionMenu);
  EXPECT_EQ(one->front().level, 7);
}

// Trophy Hunt hands out its gun by level (a sniper rifle on odd levels, the walking gun on even
// ones), so a bot that kept the sniper would measure even levels from a post a player never gets.
TEST(AutoplayGun, EachLevelIsPlayedWithTheGunTheGameGivesThere) {
  struct Case {
    autoplay::LevelRef level;
    int gun;
  } cases[] = {
      {{Mode::TrophyHunt, 1}, 6},    {{Mode::TrophyHunt, 2}, 0}, {{Mode::TrophyHunt, 15}, 6},
      {{Mode::TrophyHunt, 14}, 0},   {{Mode::Safari, 3}, 12},    {{Mode::SafariEscape, 1}, 12},
      {{Mode::DailyMission, 2}, 13}, {{Mode::Campaign, 4}, 6},
  };
  for (const Case& c : cases)
    EXPECT_EQ(autoplay::DefaultGun(c.level), c.gun) << Info(c.level.mode).name << " " << c.level.level;
}

TEST(AutoplayAngles, TurnTheShortWayRound) {
  EXPECT_FLOAT_EQ(autoplay::AngleDelta(170, -170), 20);
  EXPECT_FLOAT_EQ(autoplay::AngleDelta(-170, 170), -20);
  EXPECT_FLOAT_EQ(autoplay::AngleDelta(10, 40), 30);
  EXPECT_NEAR(autoplay::HeadingOf({1, 0, 0}), 90, 1e-4);
  EXPECT_NEAR(autoplay::ElevationOf({0, 1, 1}), 45, 1e-4);
}

TEST(AutoplayHands, RecordOnlyChangesOfHeldInputs) {
  eng::Engine e;
  autoplay::Hands hands(e);
  hands.SetAxis("Mouse X", 0);  // at rest already
  hands.SetAxis("Mouse X", 0.5f);
  hands.SetAxis("Mouse X", 0.5f);
  hands.SetButton("Fire1", true);
  hands.PressButton("Fire2");
  auto first = hands.TakeFrame();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0].kind, autoplay::HandEvent::Kind::Axis);
  EXPECT_EQ(first[0].value, 0.5f);
  EXPECT_EQ(first[2].kind, autoplay::HandEvent::Kind::Press);
  hands.SetButton("Fire1", true);
  EXPECT_TRUE(hands.TakeFrame().empty());
  hands.SetButton("Fire1", false);
  EXPECT_EQ(hands.TakeFrame().size(), 1u);
  // A replayed click on something that is not there says so.
  EXPECT_FALSE(hands.Apply({autoplay::HandEvent::Kind::Click, "NoSuchButton", 1}));
  EXPECT_FALSE(hands.Apply({autoplay::HandEvent::Kind::Key, "NoSuchKey", 1}));
  EXPECT_TRUE(hands.Apply({autoplay::HandEvent::Kind::Key, "R", 1}));
}

}  // namespace
