// Game state kept in statics belongs to one engine: a second engine in the same process starts
// from the values a fresh launch has.
#include <gtest/gtest.h>

#include "creatures/way_point_script.h"
#include "frontend/menu_handler.h"
#include "frontend/type_writer_effect.h"
#include "gameplay/combine_escape_count.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/game_status.h"
#include "rewards/daily_reward.h"
#include "rewards/my_time_reward_script.h"
#include "rewards/sw_manager.h"
#include "scenes/scene_walk.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/fallback_ads.h"
#include "state/scene_flow.h"
#include "weapons/bullet_time_controller.h"

namespace {

class EngineState : public SceneWalk {};

// Whether every static is at its starting value; the names of those that are not.
std::vector<std::string> CarriedOver() {
  std::vector<std::string> out;
  auto check = [&](bool fresh, const char* name) {
    if (!fresh) out.push_back(name);
  };
  check(DinoCountScript::dinoCount == 0, "DinoCountScript.dinoCount");
  check(GameCompleteState::state == GameStatus::gameComplete, "GameCompleteManager.state");
  check(!MenuFlags::skipToModes, "MenuHandler.skipToModes");
  check(!MenuHandler::sessionStarted, "MenuHandler.sessionStarted");
  check(SWManager::numOfDraws == 0, "SWManager.numOfDraws");
  check(!CombineEscapeCount::updateCount && CombineEscapeCount::pendingEscapes == 0, "CombineEscapeCount");
  check(!WayPointScript::biting, "WayPointScript.biting");
  check(!DailyReward::gameStart && !DailyReward::instance, "DailyReward");
  check(AdsManager::initializeOnce && !AdsManager::AsDKInitialized && !AdsManager::Instance, "AdsManager");
  check(!GameManagerScript::Instance, "GameManagerScript.Instance");
  check(!MyTimeRewardScript::Instance, "MyTimeRewardScript.Instance");
  check(!AnalyticsManager::_Instance, "AnalyticsManager.Instance");
  check(!FallbackAds::_instance, "FallbackAds.Instance");
  check(!BulletTimeController::Instance, "BulletTimeController.Instance");
  check(!TypeWriterEffect::Instance, "TypeWriterEffect.Instance");
  return out;
}

TEST_F(EngineState, ASecondEngineCarriesNothingOver) {
  // A first run that touches all of it: the menu, a level, and the counters a level moves.
  for (const Case& c : Cases()) Walk(c, [](eng::Component&) {});
  DinoCountScript::dinoCount = 4;
  GameCompleteState::state = GameStatus::gameOver;
  MenuFlags::skipToModes = true;
  SWManager::numOfDraws = 2;
  CombineEscapeCount::pendingEscapes = 3;
  WayPointScript::biting = true;
  ASSERT_FALSE(CarriedOver().empty());

  engine.reset();
  engine = std::make_unique<eng::Engine>();
  EXPECT_EQ(CarriedOver(), std::vector<std::string>{});
}

}  // namespace
