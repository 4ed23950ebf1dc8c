// The whole road of one play through the automation driver, headless, from a fresh data
// folder: splash, menu, a level, the result screen and the next level, then a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/driver/driver_commands.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/graphic.h"
#include "scenes/splash_scene.h"
#include "state/game_modes.h"
#include "state/progress_store.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kTarget = 3;

// Stands in for a gameplay scene: the real controller and objective tracker of a level run
// with a target of three kills, and the target count stored as the level set-up stores it.
void BuildHuntScene(eng::Engine& e) {
  auto* hud = e.CreateObject("gameplayCanvas");
  auto* message = e.CreateObject("compMssg");
  message->SetActive(false);
  auto* counter = e.CreateObject("DinoCounter")->AddComponent<eng::Text>();
  auto* gm = e.CreateObject("GameManagerScript")->AddComponent<GameManagerScript>();
  gm->gameplayCanvas = hud;
  gm->compMssg = message;
  auto* tracker = e.CreateObject("LevelRoot")->AddComponent<DinoCountScript>();
  tracker->thiscount = kTarget;
  tracker->text = counter;
  store::Set(keys::DinoCount, kTarget);
}

// The flow scenes as the game registers them, with stand-ins for the gameplay scenes.
void RegisterTestScenes(eng::SceneRegistry& s) {
  game::RegisterFlowScenes(s);
  for (int i = 0; i < int(scenes::kGameplay.size()); ++i)
    s.Add(scenes::kGameplay[std::size_t(i)], BuildHuntScene, scenes::kJungleDayIndex + i);
}

// One launch of the game on a data folder, driven by commands.
class Launch {
 public:
  explicit Launch(const fs::path& data) {
    eng::SetDataFolder(data);
    engine_ = std::make_unique<eng::Engine>();
    RegisterTestScenes(engine_->scenes());
    engine_->LoadScene(0);
    engine_->Frame(1.0 / 60);
    driver_ =
        std::make_unique<eng::Driver>(*engine_, eng::Driver::Hooks{[this] { engine_->Frame(1.0 / 60); }, {}});
    eng::AddWorldCommands(*driver_);
  }
  ~Launch() {
    driver_.reset();
    engine_->Shutdown();
    engine_.reset();
  }
  // The reply to one command; a command that fails fails the test.
  Json Do(const std::string& command) {
    Json r = Json::parse(driver_->Handle(command));
    EXPECT_TRUE(r.value("ok", false)) << command << " -> " << r.dump();
    return r;
  }
  Json Pref(const std::string& key) { return Do("pref get " + key)["value"]; }
  double Now() { return Do("step 0")["realtime"].get<double>(); }
  eng::Engine& engine() { return *engine_; }

 private:
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::Driver> driver_;
};

fs::path FreshFolder() {
  auto d = fs::temp_directory_path() / ("primeval-flow-e2e-" + std::to_string(getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

TEST(FlowEndToEnd, SplashMenuLevelResultNextAndARestart) {
  const fs::path data = FreshFolder();
  {
    Launch game(data);
    EXPECT_EQ(game.Do("scene")["index"], 0);

    // The splash opens the menu after its wait (4.5 + 5 s and a few frames of loading).
    double t = game.Do("until-scene Menu 12")["realtime"].get<double>();
    EXPECT_GT(t, 9.5);
    EXPECT_LT(t, 9.7);
    game.Do("ads close");  // the first menu of a run shows an interstitial

    // Main menu, modes, the Campaign list (a first run picks level 1 at once), the rifle
    // panel, the loading panel, then "jungle day".
    game.Do("click #btnPlay");
    game.Do("click #btnCampaign");
    EXPECT_EQ(game.Pref("CampaignMode"), 1);
    EXPECT_EQ(game.Pref("LevelCampaign"), 1);
    EXPECT_EQ(game.Pref("Load_Scene"), "jungle day");
    game.Do("click #btnNextCampaign");
    EXPECT_EQ(game.Pref("Gun"), 6) << "the shipped rifle in use";
    game.Do("click #btnNextSniper");
    EXPECT_TRUE(game.Do("get #loadingMenu")["activeInHierarchy"].get<bool>());
    double chosen = game.Now();
    t = game.Do("until-scene jungle day 5")["realtime"].get<double>();
    EXPECT_NEAR(t - chosen, 1.9, 0.06);

    // Win: the last kill, the tracker's 2 s, the completion message, then the result screen.
    game.Do("poke DinoCountScript.dinoCount " + std::to_string(kTarget));
    game.Do("until-scene GameCompleteScene 10");
    EXPECT_EQ(game.Pref("Coins"), kTarget * 20 + 500);
    EXPECT_EQ(game.Pref("LevelCompletedCampaign"), 2);
    EXPECT_EQ(game.Do("get #dinoHuntedPoint")["text"], "3 X 20");

    // The advert break, the count-up and the stars; a first-time player gets the guided hint.
    game.Do("wait 2");
    game.Do("ads close");  // the break's interstitial: the screen waits under it
    game.Do("wait 4");
    EXPECT_EQ(game.Do("get #coinCounter")["text"], "560");
    EXPECT_FALSE(game.Do("get #btnNext")["activeInHierarchy"].get<bool>());
    ASSERT_TRUE(game.Do("get #onBoardElement")["activeInHierarchy"].get<bool>());

    // Bought guns and skins reach the inventory files when the screen closes.
    game.engine().Service<ArsenalAssets>().sniperGunsData.SetLockedUnlocked(3);

    // "Next" opens Campaign level 2 in its scene after the loading time.
    game.Do("click #btnGuidedNext");
    EXPECT_EQ(game.Pref("OnBoarded"), 1);
    EXPECT_EQ(game.Pref("LevelCampaign"), 2);
    EXPECT_TRUE(game.Do("get #loadingPanel")["activeInHierarchy"].get<bool>());
    chosen = game.Now();
    game.Do("wait 2.4");
    EXPECT_EQ(game.Do("scene")["scene"], "GameCompleteScene");
    t = game.Do("until-scene jungle day 2")["realtime"].get<double>();
    EXPECT_NEAR(t - chosen, 2.5, 0.05);
    EXPECT_EQ(game.Do("peek DinoCountScript.thiscount")["value"], kTarget);
    game.Do("quit");
  }
  EXPECT_TRUE(fs::exists(data / "inventory_0.pso"));
  EXPECT_TRUE(fs::exists(data / "inventory_1.pso"));
  EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));

  // A second launch on the same folder finds the progress and the inventories as they were.
  {
    Launch game(data);
    game.Do("until-scene Menu 12");
    EXPECT_EQ(game.Pref("Coins"), kTarget * 20 + 500);
    EXPECT_EQ(game.Pref("LevelCampaign"), 2);
    EXPECT_EQ(game.Pref("OnBoarded"), 1);
    EXPECT_TRUE(game.Do("get #campaignLevels_1")["interactable"].get<bool>()) << "level 2 is open now";
    auto& sniper = game.engine().Service<ArsenalAssets>().sniperGunsData;
    EXPECT_FALSE(sniper.IsLocked(3)) << "read back from inventory_0.pso";
    EXPECT_TRUE(sniper.IsLocked(4));
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
