// The wheel in the real menu: spinning to a stop, paying each element once, the day's spin.
#include <gtest/gtest.h>

#include <cmath>

#include "arsenal/weapon_customize_handler.h"
#include "rewards_fixture.h"

namespace {

class SpinWheelTest : public RewardsTest {
 protected:
  void OpenWheel() {
    OpenMenu();
    Click("btnSpin");
    Frames(1);
  }
  // Turns the wheel so that element `name` sits under the marker.
  void Face(int element) {
    Wheel()->transform().localRotation = eng::Euler(0, 0, 60.0f * float(element - 1));
    Frames(1);
  }
};

TEST_F(SpinWheelTest, SpinSlowsToAStopAndPaysTheElementUnderTheMarker) {
  OpenWheel();
  auto* spin = Obj("SpinButton_0")->GetComponent<eng::Button>();
  ASSERT_TRUE(spin->interactable);
  EXPECT_FALSE(Active("rewardNotAvailable"));
  Click("SpinButton_0");
  EXPECT_FALSE(spin->interactable);
  EXPECT_FALSE(Obj("backBtn")->GetComponent<eng::Button>()->interactable);
  EXPECT_EQ(Analytics().Events().back(), "Free_Spin");
  Frames(2);
  // Each frame turns by speed x rotationSpeed degrees; the speed decays by dt x friction.
  float expected = Wheel()->impulse * (1 - float(1.0 / 60) * Wheel()->friction) *
                   (1 - float(1.0 / 60) * Wheel()->friction);
  EXPECT_NEAR(Wheel()->speed.y, expected, 1e-4);
  // Never before two samples 0.4 s apart agree.
  RunFor(0.4);
  EXPECT_FALSE(Active("spinsubPanel"));
  RunFor(30);
  ASSERT_TRUE(Active("spinsubPanel"));
  eng::GameObject* won = Wheel()->winner;
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(Wheel()->FindClosestElement(E().Find("SWWinBar")), won);
  EXPECT_TRUE(Obj("backBtn")->GetComponent<eng::Button>()->interactable);
  int element = std::stoi(won->name);
  const keys::IntKey elementKeys[] = {keys::First_Ele,  keys::Second_Ele, keys::Third_Ele,
                                      keys::Fourth_Ele, keys::Fifth_Ele,  keys::Sixth_Ele};
  EXPECT_EQ(Pref(elementKeys[element - 1]), 1);
  EXPECT_TRUE(Active("Checks_" + std::to_string(element - 1)));
  EXPECT_EQ(SWManager::numOfDraws, 0);
  // Closing the prize uses up the day's spin.
  Click("closeSubSpinPanel");
  EXPECT_EQ(Pref(keys::DaySpinTaken), 1);
  EXPECT_EQ(Pref(keys::SpinAvailable), 0);
  EXPECT_FALSE(Active("notificationSpin"));
  Relaunch();
  EXPECT_EQ(SWManager::numOfDraws, 0);
  Click("btnSpin");
  EXPECT_TRUE(Active("rewardNotAvailable"));
  EXPECT_FALSE(Obj("SpinButton_0")->GetComponent<eng::Button>()->interactable);
}

// The run can end with the prize panel still open (the app killed, or the wheel left by its
// back control): the prize is paid, so the day's spin is used up with it, not on closing.
TEST_F(SpinWheelTest, APrizeLeftOpenStillUsesUpTheDaysSpin) {
  OpenWheel();
  ASSERT_EQ(SWManager::numOfDraws, 1);
  Click("SpinButton_0");
  RunFor(30);
  ASSERT_TRUE(Active("spinsubPanel"));
  const std::string won = Wheel()->winner->name;
  EXPECT_EQ(Pref(keys::DaySpinTaken), 1);
  EXPECT_EQ(Pref(keys::SpinAvailable), 0);
  Relaunch();  // the same day, the panel never closed
  EXPECT_EQ(SWManager::numOfDraws, 0) << "no second spin";
  Click("btnSpin");
  Frames(1);
  EXPECT_TRUE(Active("rewardNotAvailable"));
  EXPECT_FALSE(Obj("SpinButton_0")->GetComponent<eng::Button>()->interactable);
  // An element already won uses up nothing: the spin waits for the next opening.
  SWManager::numOfDraws = 1;  // the next day's spin
  store::Set(keys::SpinAvailable, 1);
  store::Set(keys::DaySpinTaken, 0);
  Wheel()->giveReward(won);
  EXPECT_TRUE(Active("rewardTakenPanel"));
  EXPECT_EQ(Pref(keys::DaySpinTaken), 0);
  EXPECT_EQ(Pref(keys::SpinAvailable), 1);
}

TEST_F(SpinWheelTest, ElementThreePaysTwoThousandOnceThenShowsAlreadyWon) {
  OpenWheel();
  Face(3);
  EXPECT_EQ(Wheel()->FindClosestElement(E().Find("SWWinBar"))->name, "3");
  Wheel()->giveReward("3");
  EXPECT_EQ(Pref(keys::Coins), 2000);
  EXPECT_EQ(Pref(keys::Third_Ele), 1);
  EXPECT_EQ(TextOf("spinsubtxt"), "2000 CASH");
  EXPECT_EQ(TextOf("coins_0"), "2000");
  Click("closeSubSpinPanel");
  SWManager::numOfDraws = 1;
  Wheel()->giveReward("3");
  EXPECT_EQ(Pref(keys::Coins), 2000);
  EXPECT_TRUE(Active("rewardTakenPanel"));
  EXPECT_FALSE(Active("spinsubPanel"));
  EXPECT_EQ(SWManager::numOfDraws, 1);  // the spin is still there
  Wheel()->giveReward("7");             // no such element: nothing
  EXPECT_EQ(SWManager::numOfDraws, 1);
}

TEST_F(SpinWheelTest, RiflesSkinsAndAdventure) {
  OpenWheel();
  ASSERT_TRUE(Sniper().IsLocked(4));
  Wheel()->giveReward("6");
  EXPECT_FALSE(Sniper().IsLocked(4));
  EXPECT_EQ(Sniper().Selected_Gun(), 4);
  EXPECT_EQ(TextOf("spinsubtxt"), "解锁 M1-10 狙击枪!");
  Wheel()->giveReward("2");
  EXPECT_EQ(Sniper().Selected_Gun(), 0);
  EXPECT_EQ(Sniper().Selected_Skin(), 1);
  EXPECT_FALSE(Sniper().IsSkinLocked(1));
  EXPECT_EQ(TextOf("spinsubtxt"), "解锁 M24 经典款皮肤!");
  auto* skins = E().FindObjectOfType<WeaponCustomizeHandler>(true);  // the skin screen sees it at once
  EXPECT_EQ(skins->tempSelectedSniper_Skin, 1);
  EXPECT_FALSE(skins->sniperGuns[1]->transform().GetChild(0).gameObject()->activeSelf());
  Wheel()->giveReward("4");
  EXPECT_EQ(Pref(keys::Spin_Adventure), 1);
  EXPECT_EQ(TextOf("spinsubtxt"), "ADVENTURE MODE UNLOCKED!");
  EXPECT_TRUE(ModeOpen(Mode::Adventure));
}

// A wheel that comes to rest on, or just beside, the line between two prizes eases on until
// the prize it pays sits square under the marker, whichever side of the line it stopped.
TEST_F(SpinWheelTest, AStopOnABorderEndsWithTheWinnerSquareUnderTheMarker) {
  OpenWheel();
  Wheel()->impulse = 0;  // rests where it is put
  eng::GameObject* bar = E().Find("SWWinBar");
  const float stops[] = {30.0f, 29.99f, 90.01f, -30.0f, 12.0f};
  for (float degrees : stops) {
    SCOPED_TRACE(degrees);
    Wheel()->transform().localRotation = eng::Euler(0, 0, degrees);
    Wheel()->Spin();
    RunFor(3);
    ASSERT_TRUE(Active("spinsubPanel") || Active("rewardTakenPanel")) << "a prize, new or won before";
    eng::GameObject* won = Wheel()->winner;
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(Wheel()->FindClosestElement(bar), won);
    EXPECT_NEAR(Wheel()->TurnToMarker(*won, *bar), 0, 0.05f);
    Obj("spinsubPanel")->SetActive(false);
    Obj("rewardTakenPanel")->SetActive(false);
  }
}

TEST_F(SpinWheelTest, WithoutTheMarkerNothingIsPaid) {
  OpenWheel();
  Obj("SWWinBar")->SetActive(false);
  Click("SpinButton_0");
  RunFor(30);
  EXPECT_FALSE(Active("spinsubPanel"));
  EXPECT_EQ(SWManager::numOfDraws, 1);
  bool logged = false;
  for (auto& l : eng::Log::Last(50))
    logged |=
        l.text.find("SW: No winning bar found. Rename a canvas element as SWWinBar.") != std::string::npos;
  EXPECT_TRUE(logged);
}

}  // namespace
