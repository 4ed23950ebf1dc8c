#pragma once
// The real menu scene with its reward screens, a settable clock and zone, and a fresh run of the
// app on each Relaunch.
#include <string>

#include "flow/flow_fixture.h"
#include "platform/device/clock.h"
#include "rewards/daily_reward.h"
#include "rewards/my_time_reward_script.h"
#include "rewards/sw_manager.h"
#include "scenes/menu_scene.h"

class RewardsTest : public FlowTest {
 protected:
  RewardsTest() {
    for (const char* s : scenes::kGameplay) Stub(s);
    E().scenes().Add(scenes::kMenu, game::BuildMenuScene);
    eng::WallClock::SetTimeZone("UTC0");
    NewRun();
    SetClock("2026-12-25T10:00:00");
  }
  ~RewardsTest() override { eng::WallClock::SetTimeZone(""); }

  void SetClock(const std::string& local) {
    eng::DateTime t;
    ASSERT_TRUE(eng::DateTime::Parse(local, t)) << local;
    E().Service<eng::WallClock>().Set(t);
  }
  // What a new start of the app resets: the run's shared fields.
  static void NewRun() {
    DailyReward::gameStart = false;
    SWManager::numOfDraws = 0;
  }
  void OpenMenu() {
    Open(scenes::kMenu);
    Frames(2);
    Ads().Close();  // the run's first menu may open with an interstitial over it
    Frames(1);
  }
  void Relaunch() {
    NewRun();
    OpenMenu();
  }
  DailyReward* Daily() { return E().FindObjectOfType<DailyReward>(); }
  SWManager* Wheel() { return E().FindObjectOfType<SWManager>(true); }
  MyTimeRewardScript* TimeReward() { return E().FindObjectOfType<MyTimeRewardScript>(); }
  WeaponsData& Sniper() { return Arsenal().sniperGunsData; }
};
