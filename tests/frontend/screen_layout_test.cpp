// Every screen a hunt shows, judged as the player gets it (screen_check.h): each mode's briefing
// on a first run and later, the skin and gun offers, the HUD with either gun in either hand,
// pause, the result won and lost, the menu's reward screens, the weapon screens with their
// popups, full-screen adverts and the save notice. The adverts' banners are where the game
// shows them; a fault under one is ours to move.
#include <gtest/gtest.h>

#include <iostream>

#include "arsenal/arsenal_assets.h"
#include "controls/controls_overlay.h"
#include "flow/flow_fixture.h"
#include "frontend/briefing_start.h"
#include "frontend/cut_scene_manager.h"
#include "frontend/menu_handler.h"
#include "frontend/screen_check.h"
#include "frontend/type_writer_effect.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/game_complete_manager.h"
#include "gameplay/game_manager_script.h"
#include "platform/input/input.h"
#include "platform/storage/save_status.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_draw.h"
#include "scenes/registry.h"
#include "scenes/save_notice.h"
#include "state/game_modes.h"

namespace {

using eng::GameObject;

class ScreenLayout : public FlowTest {
 protected:
  ScreenLayout() : check(E()) {
    game::RegisterScenes(E().scenes());
    game::ShowSaveNoticeIfNeeded(E());  // the notice's watch, as the splash starts it
    DinoCountScript::dinoCount = 0;
    SetOnline(true);  // the banners show where the game shows them
  }
  // Opens a level on its briefing.
  void OpenLevel(Mode m, int level, bool onBoarded) {
    WriteModeFlags(m);
    SetCurrentLevel(m, level);
    store::Set(keys::OnBoarded, onBoarded ? 1 : 0);
    if (Ads().onScreen()) Ads().Finish();
    E().LoadScene(SceneForLevel(m, level));
    Frames(2);
    ASSERT_EQ(E().activeSceneName(), SceneForLevel(m, level)) << E().lastBuildError();
  }
  // Lets the briefing type its objective out (after the flight, in Safari Escape).
  void UntilTyped() {
    for (int f = 0; f < 160; ++f) {
      auto* tw = TypeWriterEffect::Instance.get();
      if (!tw || (tw->btnStart && tw->btnStart->activeInHierarchy()) ||
          (tw->onboardingElement && tw->onboardingElement->activeInHierarchy()))
        break;
      Frames(1, 0.25);
    }
    Frames(2);
  }
  static bool CanvasOn(const eng::Ref<GameObject>& o) {
    return o && o->activeInHierarchy() && o->GetComponent<eng::Canvas>()->enabled();
  }
  // Past the briefing and its offer into the hunt; `watch` takes the offer, its video and prize.
  void StartHunt(const std::string& name, bool watch = false) {
    if (!PressStart(E())) return;
    auto* csm = E().FindObjectOfType<Cut_Scene_Manager>();
    for (const auto& offer : {csm->rewarded_Video_Skin, csm->rewarded_Video_Gun}) {
      if (!CanvasOn(offer)) continue;
      check.Expect(name + " " + offer->name);
      if (!watch) {
        csm->ClosePopup();
      } else {
        Press(offer.get(), "btnWatch");
        Settle(name + " " + offer->name, 1);
        ASSERT_TRUE(CanvasOn(csm->rewardAchieved)) << name << ": the prize after the video";
        check.Expect(name + " " + csm->rewardAchieved->name);
        Press(csm->rewardAchieved.get(), "btnCollect");
      }
      Frames(2);
    }
  }
  static void Press(GameObject* panel, const char* button) {
    for (auto* b : panel->GetComponentsInChildren<eng::Button>(true))
      if (b->gameObject()->name == button) return b->Press();
    ADD_FAILURE() << "no " << button << " in " << panel->Path();
  }
  // A full-screen advert up now: judged as it starts and once it can be closed, then played out
  // (a rewarded one pays).
  void CheckAdvert(const std::string& over) {
    if (!Ads().onScreen()) return;
    check.Expect("advert over " + over);
    for (int f = 0; f < 60 * 30 && !Ads().closeButtonShown(); ++f) Frames(1);
    check.Expect("advert with its close button over " + over);
    Ads().Finish();
    Frames(2);
  }

  // Runs on for a while, judging and closing each full-screen advert that comes up.
  void Settle(const std::string& screen, double seconds) {
    for (int f = 0; f < int(seconds * 60); ++f) {
      Frames(1);
      if (Ads().onScreen()) CheckAdvert(screen);
    }
  }

  ScreenCheck check;
};

TEST_F(ScreenLayout, EveryModesBriefingHudAndPause) {
  for (const ModeInfo& m : AllModes()) {
    const std::string mode = m.name;
    OpenLevel(m.mode, 1, false);
    check.Expect(mode + " opening, first run");  // the Safari Escape flight with its SKIP
    UntilTyped();
    if (E().FindObjectOfType<Cut_Scene_Manager>()) check.Expect(mode + " briefing, first run");
    StartHunt(mode + ", first run");
    Frames(30);
    check.Expect(mode + " HUD, level 1 on a first run");  // Campaign's guided level with its hints
    for (int gun : {0, 7})
      for (bool left : {false, true}) {
        store::Set(keys::Gun, gun);
        store::SetFlag(keys::LeftHanded, left);
        OpenLevel(m.mode, 2, true);
        const std::string hud = mode + " HUD, gun " + std::to_string(gun) + (left ? ", left-handed" : "");
        if (gun == 0 && !left && E().FindObjectOfType<Cut_Scene_Manager>()) {
          UntilTyped();
          check.Expect(mode + " briefing");
        }
        StartHunt(mode, gun == 0 && !left);
        check.Expect(hud);
        if (gun == 0 && !left) {
          auto* overlay = E().FindObjectOfType<controls::ControlsOverlay>();
          ASSERT_NE(overlay, nullptr);
          overlay->Show();
          Frames(1);
          check.Expect(mode + " controls overlay");
          for (GameObject* page : E().FindAllNamed("BindingsPage")) {
            page->SetActive(true);
            check.Expect(mode + " remapping page");
            page->SetActive(false);
          }
          overlay->Hide();
          Frames(1);
          GameManagerScript::Instance->Pause();
          Settle(mode + " pause", 2.5);
          check.Expect(mode + " pause");
        }
        if (gun == 0 && left) {
          auto& saves = E().Service<eng::SaveStatus>();
          saves.SetProblem("layout", game::kSaveFailingText);
          Frames(1);
          check.Expect(hud + ", with the save notice");
          saves.SetProblem("layout", "");
          Frames(1);
        }
        if (gun == 7) {
          // Through the scope: the bars that stay, the zoom slider.
          E().Service<eng::InputSystem>().PressButton("Fire2");
          Frames(2);
          check.Expect(hud + ", scoped");
          E().Service<eng::InputSystem>().PressButton("Fire2");
          Frames(2);
        }
        if (gun == 7 && !left) {
          GameManagerScript::Instance->LevelCompleteFunc();
          for (int f = 0; f < 60 * 6 && !GameManagerScript::Instance->compMssg->activeInHierarchy(); ++f)
            Frames(1);
          check.Expect(mode + " level complete message");
        }
      }
  }
}

TEST_F(ScreenLayout, ResultWonAndLost) {
  for (const ModeInfo& m : AllModes())
    for (GameStatus status : {GameStatus::gameComplete, GameStatus::gameOver}) {
      WriteModeFlags(m.mode);
      SetCurrentLevel(m.mode, 2);
      GameCompleteManager::state = status;
      store::Set(keys::DinoCount, 7);
      Open(scenes::kGameComplete);
      const std::string result =
          std::string(m.name) + (status == GameStatus::gameComplete ? " result won" : " result lost");
      Settle(result, 5);
      check.Expect(result);
    }
}

// The result's own panels: the x2 prize after its video, the notice when no video can play, and
// the loading panel on the way to the next level (under the rectangle advert).
TEST_F(ScreenLayout, ResultPrizeNoticeAndLoading) {
  WriteModeFlags(Mode::Campaign);
  SetCurrentLevel(Mode::Campaign, 2);
  store::Set(keys::OnBoarded, 1);
  GameCompleteManager::state = GameStatus::gameComplete;
  store::Set(keys::DinoCount, 7);
  Open(scenes::kGameComplete);
  Settle("result", 5);
  auto* gcm = E().FindObjectOfType<GameCompleteManager>();
  ASSERT_NE(gcm, nullptr);
  gcm->PlayRewarded();
  Settle("result x2 video", 1);
  EXPECT_TRUE(CanvasOn(gcm->gotRewardPanel)) << "the prize after the video";
  check.Expect("result x2 prize");
  gcm->Closed_Got_Rewarded();
  SetOnline(false);
  gcm->PlayRewarded();
  Frames(2);
  check.Expect("result with no video to play");
  SetOnline(true);
  Settle("result", 4);
  gcm->Next();
  Frames(2);
  EXPECT_TRUE(gcm->loadingPanel->activeInHierarchy());
  check.Expect("result loading the next level");
}

}  // namespace
