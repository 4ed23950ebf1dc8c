// The unlock rule of the modes and the notices that tell it: one table, read by both.
#include <gtest/gtest.h>

#include "state/game_fixture.h"
#include "state/game_modes.h"

namespace {

class ModeUnlock : public GameTest {};

TEST_F(ModeUnlock, ALockedModeOpensAfterFiveWinsOfTheModeBeforeIt) {
  struct Case {
    Mode mode;
    Mode before;
    const char* notice;
  };
  for (const Case& c :
       {Case{Mode::Adventure, Mode::Campaign, "Win 5 Campaign levels\n赢得5关战役即可解锁"},
        Case{Mode::TrophyHunt, Mode::Adventure, "Win 5 Adventure levels\n赢得5关冒险即可解锁"},
        Case{Mode::DailyMission, Mode::TrophyHunt, "Win 5 Trophy Hunt levels\n赢得5关战利品狩猎即可解锁"},
        Case{Mode::SafariEscape, Mode::AnimalHunt, "Win 5 Animal Hunt levels\n赢得5关动物狩猎即可解锁"},
        Case{Mode::Safari, Mode::SafariEscape, "Win 5 Safari Escape levels\n赢得5关游猎逃脱即可解锁"}}) {
    SCOPED_TRACE(Info(c.mode).name);
    EXPECT_EQ(UnlockText(c.mode), c.notice);
    // The highest unlocked level starts at 1: five wins make it 6.
    SetCurrentLevel(c.before, 1);
    store::Set(Info(c.before).completedKey, kWinsToOpen);
    EXPECT_FALSE(ModeOpen(c.mode));
    store::Set(Info(c.before).completedKey, kWinsToOpen + 1);
    EXPECT_TRUE(ModeOpen(c.mode));
  }
  for (Mode open : {Mode::Campaign, Mode::AnimalHunt}) {
    EXPECT_TRUE(ModeOpen(open));
    EXPECT_EQ(UnlockText(open), "");
  }
  EXPECT_FALSE(ModeOpen(Mode::DailyMissionMenu));
}

}  // namespace
