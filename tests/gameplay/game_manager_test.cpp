// The gameplay controller: gun and controller choice, the level-start event, the end of the
// run (first call wins), the hand-over to the result scene, pause and resume.
#include <gtest/gtest.h>

#include "gameplay/game_status.h"
#include "gameplay/mini_scene.h"
#include "services/ad_service.h"
#include "services/ads_manager.h"
#include "state/progress_store.h"
#include "state/scene_flow.h"

namespace {

// Runs GameManagerScript inside a small built scene and checks how it equips the player, ends a
// run, pauses and changes scene. Build writes the mode and level and starts the ad service before
// it makes the MiniScene, which the fixture owns. The tests then call the controller's methods
// directly, let time pass with Frames or RunFor, and read back active flags, stored values, the
// clock's scale and the active scene's name. Values that the set-up reads, such as the gun, must
// be stored before Build.
class Controller : public GameTest {
 protected:
  // The reference points into `scene`, so it dies with the next Build or a reset. Assigning over a
  // live scene would construct the new one before the old one is destroyed; a test that builds in
  // a loop therefore resets `scene` first.
  MiniScene& Build(Mode m, int level, int target = 3) {
    ChooseLevel(m, level);
    StartAdService(E());
    scene = std::make_unique<MiniScene>(E(), target);
    return *scene;
  }
  std::unique_ptr<MiniScene> scene;
};

// `gun` is the number stored before the build; `slot` is the number the active controller's gun
// holder must have selected afterwards. They differ where the mode imposes its own gun.
struct GunCase {
  Mode mode;
  int gun;
  bool sniper;
  int slot;
};

class GunChoice : public Controller, public ::testing::WithParamInterface<GunCase> {};

// No frame runs between Build and the checks, so the choice must be complete when the scene has
// been built.
TEST_P(GunChoice, EquipsTheRightControllerAndSlot) {
  const GunCase& c = GetParam();
  store::Set(keys::Gun, c.gun);
  MiniScene& s = Build(c.mode, 1);
  EXPECT_EQ(s.sniper->activeSelf(), c.sniper);
  EXPECT_EQ(s.walker->activeSelf(), !c.sniper);
  EXPECT_EQ((c.sniper ? s.sniperGuns : s.walkerGuns)->selectedWeapons, c.slot);
  EXPECT_EQ(s.nonSniper->activeSelf(), !c.sniper);  // the sniper set-up hides the walking HUD
  EXPECT_EQ(s.gm->playerControl,
            c.sniper ? GameManagerScript::Control::sniper : GameManagerScript::Control::non_sniper);
  EXPECT_EQ(s.lm->fpsMain.get(), c.sniper ? s.sniper : s.walker);
}

// In Campaign the stored number is also the slot, and the change of controller lies between 5
// (walker) and 6 (sniper). Elsewhere the stored number gives way: Safari turns 2 into 12 on the
// sniper, and a daily mission turns 8, a sniper gun in Campaign, into 13 on the walker.
INSTANTIATE_TEST_SUITE_P(Table, GunChoice,
                         ::testing::Values(GunCase{Mode::Campaign, 3, false, 3},
                                           GunCase{Mode::Campaign, 0, false, 0},
                                           GunCase{Mode::Campaign, 5, false, 5},
                                           GunCase{Mode::Campaign, 6, true, 6},
                                           GunCase{Mode::Campaign, 8, true, 8},
                                           GunCase{Mode::Safari, 2, true, 12},        // Safari writes 12
                                           GunCase{Mode::SafariEscape, 9, true, 12},  // so does Safari Escape
                                           GunCase{Mode::DailyMission, 8, false, 13},  // always the walker
                                           GunCase{Mode::DailyMissionMenu, 1, false, 13}));

// Reading 13 back where 7 was stored shows that the mode's gun replaces the saved choice in the
// store itself, not just in the holder.
TEST_F(Controller, DailyMissionAndSafariWriteTheirGun) {
  store::Set(keys::Gun, 7);
  Build(Mode::DailyMission, 2);
  EXPECT_EQ(store::Get(keys::Gun), 13);
}

TEST_F(Controller, SceneStartReadsTheLevelAndLogsItsStart) {
  // The completed level (9) differs from the level played (4), so a mix-up of `i` and `n` would
  // show.
  store::Set(keys::LevelCompletedAdventure, 9);
  MiniScene& s = Build(Mode::Adventure, 4);
  Frames(1);
  EXPECT_EQ(s.gm->i, 4);
  EXPECT_EQ(s.gm->n, 9);
  EXPECT_FALSE(s.gm->once);
  ASSERT_FALSE(Analytics().Events().empty());
  EXPECT_EQ(Analytics().Events().front(), "Lvl_4_Ad_Str");
  EXPECT_FLOAT_EQ(s.music->volume, 1.0f);  // "Volume" absent reads 1
}

TEST_F(Controller, TutorialFlagOnlyOnCampaignLevelOne) {
  EXPECT_TRUE(Build(Mode::Campaign, 1).gm->showTutorial);
}

TEST_F(Controller, NoTutorialOnLaterLevels) { EXPECT_FALSE(Build(Mode::Campaign, 2).gm->showTutorial); }

TEST_F(Controller, WinUnlocksShowsTheMessageThenLoadsTheResultScene) {
  MiniScene& s = Build(Mode::Campaign, 1);
  Frames(2);
  s.gm->LevelCompleteFunc();
  EXPECT_EQ(store::Get(keys::LevelCompletedCampaign), 2);  // absent read as 1
  EXPECT_EQ(s.gm->i, 2);
  EXPECT_TRUE(s.gm->once);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameComplete);
  EXPECT_TRUE(s.gm->compMssg->activeSelf());
  EXPECT_FALSE(s.gm->gameplayCanvas->activeSelf());
  EXPECT_DOUBLE_EQ(E().time().timeScale, 1.0);  // the game keeps running behind the message
  // 1.4 s and then 1.7 s lie on either side of the message's 1.5 s. No scene was loaded by name
  // before, so an empty name means that the result scene has not come yet.
  RunFor(1.4);
  EXPECT_EQ(E().activeSceneName(), "");
  RunFor(0.3);
  Frames(5);  // the asynchronous load takes a few frames
  EXPECT_EQ(E().activeSceneName(), "GameCompleteScene");
}

TEST_F(Controller, FirstEndCallWins) {
  {
    MiniScene& s = Build(Mode::Campaign, 3);
    Frames(2);
    s.gm->LevelCompleteFunc();
    s.gm->GameOverFunc();  // the countdown runs out behind the message
    EXPECT_EQ(GameCompleteState::state, GameStatus::gameComplete);
    EXPECT_DOUBLE_EQ(E().time().timeScale, 1.0);
    // A loss requests its scene at once, so a pending load here would mean that the second call
    // had got through.
    EXPECT_FALSE(E().sceneLoadPending());
  }
  RunFor(2);
  EXPECT_EQ(E().activeSceneName(), "GameCompleteScene");
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameComplete);
}

TEST_F(Controller, LossFirstStandsAgainstALaterWin) {
  MiniScene& s = Build(Mode::Campaign, 3);
  Frames(2);
  // Set above zero so that the reset to 0 by GameOverFunc can be seen.
  DinoCountScript::dinoCount = 2;
  s.gm->GameOverFunc();
  EXPECT_DOUBLE_EQ(E().time().timeScale, 0.0);
  EXPECT_EQ(DinoCountScript::dinoCount, 0);
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
  s.gm->LevelCompleteFunc();
  EXPECT_EQ(GameCompleteState::state, GameStatus::gameOver);
  // The late win must not unlock anything: the key is still absent, not merely unchanged.
  EXPECT_FALSE(store::Has(keys::LevelCompletedCampaign));
  Frames(1);  // loaded at once, not asynchronously
  EXPECT_EQ(E().activeSceneName(), "GameCompleteScene");
}

TEST_F(Controller, LowEndDeviceSkipsTheMessage) {
  for (Mode m : {Mode::Campaign, Mode::SafariEscape}) {
    store::Set(keys::LowEndDevice, 1);
    MiniScene& s = Build(m, 2);
    Frames(2);
    s.gm->LevelCompleteFunc();
    EXPECT_FALSE(s.gm->compMssg->activeSelf()) << Info(m).name;
    // On other devices a Safari Escape win switches the player off for the clearing scene. A
    // controller that is still active shows that this step was skipped too.
    EXPECT_TRUE(s.walker->activeSelf() || s.sniper->activeSelf()) << Info(m).name;
    Frames(5);
    EXPECT_EQ(E().activeSceneName(), "GameCompleteScene") << Info(m).name;
    // Frees this round's objects before the next round builds its own.
    scene.reset();
  }
}

TEST_F(Controller, SafariEscapeWinShowsTheClearingFirst) {
  MiniScene& s = Build(Mode::SafariEscape, 2);
  Frames(2);
  ASSERT_EQ(s.gm->gameMode, GameManagerScript::GameMode::SafariEscape);
  s.gm->LevelCompleteFunc();
  EXPECT_FALSE(s.walker->activeSelf());
  EXPECT_TRUE(s.gm->clearCutSceneObjs[0]->activeSelf());
  EXPECT_FALSE(s.gm->compMssg->activeSelf());
  // The clearing takes about five seconds and the message follows it, so the result scene is due
  // only after a further 1.5 s and the load.
  RunFor(5.1);
  EXPECT_TRUE(s.gm->compMssg->activeSelf());
  EXPECT_EQ(E().activeSceneName(), "");
  RunFor(2.2);
  EXPECT_EQ(E().activeSceneName(), "GameCompleteScene");
}

TEST_F(Controller, PauseOfflineShowsThePanelAtOnce) {
  SetOnline(false);
  MiniScene& s = Build(Mode::Campaign, 2);
  Frames(2);
  s.gm->Pause();
  EXPECT_DOUBLE_EQ(E().time().timeScale, 0.0);
  EXPECT_TRUE(s.gm->PausePanel->activeSelf());
  EXPECT_FALSE(s.sceneStuff->activeSelf());
  EXPECT_TRUE(s.music->mute);
  EXPECT_FALSE(s.gm->adBreak->activeSelf());
  // With no connection there is no ad to wait for, which is why the panel is already up without a
  // single frame having run.
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 0);

  s.gm->Resume();
  EXPECT_DOUBLE_EQ(E().time().timeScale, 1.0);
  EXPECT_FALSE(s.gm->PausePanel->activeSelf());
  EXPECT_TRUE(s.sceneStuff->activeSelf());
  EXPECT_FALSE(s.music->mute);
}

TEST_F(Controller, PauseOnlineShowsAnAdBreakThenThePanelOnRealTime) {
  MiniScene& s = Build(Mode::Campaign, 2);
  Frames(2);
  s.gm->Pause();
  EXPECT_TRUE(s.gm->adBreak->activeSelf());
  EXPECT_FALSE(s.gm->PausePanel->activeSelf());
  RunFor(0.9);  // the game clock is stopped: these waits are on real time
  EXPECT_TRUE(s.sceneStuff->activeSelf());
  // 0.9 s and 1.1 s bracket the one-second notice. Only after it does the scene go dark and the
  // interstitial open.
  RunFor(0.2);
  EXPECT_FALSE(s.sceneStuff->activeSelf());
  EXPECT_TRUE(s.music->mute);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 1);
  EXPECT_TRUE(Ads().BannerVisible(eng::AdFormat::RectBanner));
  EXPECT_FALSE(s.gm->PausePanel->activeSelf());
  RunFor(0.5);
  EXPECT_FALSE(s.gm->PausePanel->activeSelf()) << "the game stands still under the interstitial";
  Ads().Close();
  // Closing the ad lets the wait go on, and the panel takes the place of the notice. The game
  // clock stays at 0 until Resume.
  RunFor(0.5);
  EXPECT_TRUE(s.gm->PausePanel->activeSelf());
  EXPECT_FALSE(s.gm->adBreak->activeSelf());
  EXPECT_DOUBLE_EQ(E().time().timeScale, 0.0);
}

TEST_F(Controller, InSceneOpenersAcceptTheirBounds) {
  MiniScene& s = Build(Mode::Campaign, 15);
  Frames(1);
  s.gm->Next();  // 16 is within Campaign's bound, but the in-scene lookup answers "Menu"
  EXPECT_EQ(store::Get(keys::LevelCampaign), 16);
  Frames(1);
  EXPECT_EQ(E().activeSceneName(), "Menu");
}

TEST_F(Controller, InSceneOpenerBeyondItsBoundGoesToTheMenuVariant) {
  store::Set(keys::LowEndDevice, 1);
  MiniScene& s = Build(Mode::Adventure, 10);
  Frames(1);
  s.gm->Next();  // Adventure's in-scene opener stops at 10
  // At the bound the stored level is not advanced, and the low-end flag selects the lighter menu.
  EXPECT_EQ(store::Get(keys::LevelAdventure), 10);
  Frames(1);
  EXPECT_EQ(E().activeSceneName(), "Menu 1GB");
}

TEST_F(Controller, NextOpensTheNextLevelScene) {
  MiniScene& s = Build(Mode::DailyMission, 3);
  Frames(1);
  s.gm->Next();
  EXPECT_EQ(store::Get(keys::LevelDailyMission), 4);
  Frames(1);
  EXPECT_EQ(E().activeSceneName(), "jungle night");
}

TEST_F(Controller, MainMenuOpensTheModePage) {
  // A static that outlives scenes, so it is cleared first to show that MainMenu sets it.
  MenuFlags::skipToModes = false;
  MiniScene& s = Build(Mode::Campaign, 2);
  Frames(1);
  s.gm->MainMenu();
  EXPECT_TRUE(MenuFlags::skipToModes);
  Frames(1);
  EXPECT_EQ(E().activeSceneName(), "Menu");
}

TEST_F(Controller, RestartReloadsTheSceneAfterAnAdBreak) {
  // Restart needs a named scene to reload. This one builds only "fresh", and the MiniScene's
  // objects are then added on top.
  E().scenes().Add("Test Scene", [](eng::Engine& e) { e.CreateObject("fresh"); });
  E().LoadScene("Test Scene");
  Frames(1);
  MiniScene& s = Build(Mode::Campaign, 2);
  Frames(1);
  E().time().timeScale = 0;
  s.gm->Restart();
  EXPECT_DOUBLE_EQ(E().time().timeScale, 1.0);
  EXPECT_TRUE(s.gm->adBreak->activeSelf());
  RunFor(1.9);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 0);
  RunFor(0.2);
  EXPECT_EQ(Ads().Shown(eng::AdFormat::Interstitial), 1);
  Frames(5);
  EXPECT_EQ(E().activeSceneName(), "Test Scene");
  // "fresh" also existed after the first load, so it is the missing GameManager that proves the
  // reload.
  EXPECT_EQ(E().Find("GameManager"), nullptr);
  EXPECT_NE(E().Find("fresh"), nullptr);
}

TEST_F(Controller, PainOverlayHidesAfterItsTime) {
  MiniScene& s = Build(Mode::Campaign, 2);
  Frames(1);
  s.gm->ShowPainUI();
  EXPECT_TRUE(s.gm->PainUI->activeSelf());
  RunFor(1.1);
  EXPECT_TRUE(s.gm->PainUI->activeSelf());
  RunFor(0.2);
  EXPECT_FALSE(s.gm->PainUI->activeSelf());
  // A bite hurts on every frame: the overlay stays while it lasts, and goes 1.2 s after the last.
  s.gm->ShowPainUI();
  RunFor(1.0);
  s.gm->ShowPainUI();
  // 1.5 s after the first call but 0.5 s after the second: a hide left over from the first call,
  // due at 1.2 s, must not take effect.
  RunFor(0.5);
  EXPECT_TRUE(s.gm->PainUI->activeSelf());
  RunFor(0.8);
  EXPECT_FALSE(s.gm->PainUI->activeSelf());
}

TEST_F(Controller, TheResultScreenStillKnowsTheTutorialRun) {
  Build(Mode::Campaign, 1);
  Frames(1);
  scene->gm->GameOverFunc();
  Frames(2);
  // The controller is gone with its scene, so the tutorial flag has to be kept outside the
  // instance.
  EXPECT_EQ(GameManagerScript::Instance.get(), nullptr);
  EXPECT_TRUE(GameManagerScript::ShowTutorialOfLastRun());
}

}  // namespace
