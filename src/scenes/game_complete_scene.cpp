#include "scenes/game_complete_scene.h"

#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/art.h"
#include "frontend/pointer_wording.h"
#include "gameplay/game_complete_manager.h"
#include "gameplay/inreament_number.h"
#include "gameplay/star_fx_controller.h"
#include "platform/animation/tween_attention.h"
#include "platform/audio/audio_source.h"
#include "platform/visual/camera.h"
#include "scenes/flow_ui.h"
#include "scenes/hud_layout.h"
#include "scenes/sound_switches.h"
#include "state/progress_store.h"

namespace game {

namespace {

using eng::Vec2;

// The level after the one won becomes its mode's chosen level (the free mission has none).
void ChooseTheNextLevel() {
  for (Mode m : order::kResultNextRestart) {
    if (m == Mode::DailyMissionMenu) return;
    if (!store::Flag(Info(m).flag)) continue;
    int next = CurrentLevel(m, keys::kLevelFallbackGameplay) + 1;
    if (next <= Info(m).levelCount) SetCurrentLevel(m, next);
    return;
  }
}

constexpr eng::Color kStarOn = ui_theme::kCoin;
using ui_theme::Size;
using ui_theme::Type;
// The rectangle advert takes the top left of this screen (600x500 reference units at its
// TopLeft position): each panel keeps its content to the column right of it, below the sound
// switches, and the way home sits under the advert, so that nothing is covered at any window
// shape.
constexpr float kAdvertColumn = 640;

eng::GameObject* BesideTheAdvert(eng::Engine& e, eng::GameObject* panel) {
  auto* column = flow_ui::Group(e, "content", panel);
  eng::RectOf(column).Stretch(kAdvertColumn, 0, 0, 0);
  return column;
}

eng::AudioSource* Sound(eng::GameObject* o, const char* clip, bool loop, bool playOnAwake) {
  auto* s = o->AddComponent<eng::AudioSource>();
  s->clip = art::FindSound(clip);
  s->loop = loop;
  s->playOnAwake = playOnAwake;
  return s;
}

}  // namespace

void BuildGameCompleteScene(eng::Engine& e) {
  auto* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<eng::Camera>()->backgroundColor = {0.03f, 0.05f, 0.04f, 1};

  // The inventories, for the Trophy Hunt gun choice of the next level.
  auto& arsenal = e.Service<ArsenalAssets>();
  arsenal.ConfigureSaver(*e.CreateObject("PersistableSO")->AddComponent<PersistableSO>());

  auto* gcmObject = e.CreateObject("GameCompleteManager");
  auto* gcm = gcmObject->AddComponent<GameCompleteManager>();
  gcm->sniperData = &arsenal.sniperGunsData;
  gcm->otherGunData = &arsenal.otherGunsData;

  auto* canvas = flow_ui::MakeCanvas(e, "Canvas", 0);
  flow_ui::FullPanel(e, "Background", canvas, ui_theme::kBackdrop);

  // ---- completion panel: coins counted up, then the stars, then the way on
  auto* complete = flow_ui::FullPanel(e, "completePanel", canvas, flow_ui::kPanelColor, false);
  flow_ui::EaseIn(complete);
  auto* column = BesideTheAdvert(e, complete);
  flow_ui::Card(e, "card", column, {0.5f, 0.5f}, {0, -15}, {1100, 830}, ui_theme::kPanelLight);
  flow_ui::Label(e, "Title", column, "LEVEL COMPLETE", Size(Type::Display), {0.5f, 1}, {0, -160},
                 {1000, 130});
  auto* hunted = flow_ui::Label(e, "dinoHuntedPoint", column, "", 56, {0.5f, 0.5f}, {0, 200}, {800, 80});
  menu_icons::Make(e, "creatureIcon", column, menu_icons::Icon::Creature, {0.5f, 0.5f}, {-200, 200}, 80,
                   ui_theme::kCream);
  auto* counter = flow_ui::Label(e, "coinCounter", column, "0", 88, {0.5f, 0.5f}, {0, 90}, {800, 110});
  menu_icons::Make(e, "coinIcon", column, menu_icons::Icon::Coin, {0.5f, 0.5f}, {-200, 90}, 84, kStarOn);
  counter->color = kStarOn;
  auto* count = counter->gameObject()->AddComponent<InreamentNumber>();
  count->countDinos = true;
  count->audioSource = Sound(counter->gameObject(), "coin_count", true, true);
  count->GameCompleteManager = gcm;

  art::RegisterHudIcons();
  auto* starPanel = flow_ui::Group(e, "starPanel", column, false);
  auto* stars = starPanel->AddComponent<starFxController>();
  stars->audioClip = art::FindSound("star");
  stars->audioSource = Sound(starPanel, "star", false, false);
  for (int k = 0; k < 3; ++k) {
    // An empty star waits in each place; the gold one pops in over it with its chime.
    const eng::Vec2 at{-180.0f + 180.0f * float(k), -60};
    auto* slot = e.CreateObject("starSlot_" + std::to_string(k), starPanel);
    eng::RectOf(slot).Place({0.5f, 0.5f}, at, {130, 130});
    auto* empty = slot->AddComponent<eng::Image>();
    empty->sprite = "result_star";
    empty->color = {1, 1, 1, 0.2f};
    auto* star = e.CreateObject("starFX_" + std::to_string(k), starPanel);
    eng::RectOf(star).Place({0.5f, 0.5f}, at, {130, 130});
    auto* gold = star->AddComponent<eng::Image>();
    gold->sprite = "result_star";
    gold->color = kStarOn;
    star->AddComponent<eng::PopupTween>()->duration = 0.3f;
    star->SetActive(false);
    stars->starFX.push_back(star);
  }
  count->activateStars = starPanel;

  auto* btnNext = flow_ui::Group(e, "btnNext", column, false);
  auto* next = flow_ui::MakeButton(e, "NextBtn", btnNext, "NEXT", {0.5f, 0}, {220, 130}, {360, 110},
                                   [gcm] { gcm->Next(); });
  auto* home = flow_ui::MakeButton(e, "HomeBtn", btnNext, "MENU", {0.5f, 0}, {220, 130}, {360, 110},
                                   [gcm] { gcm->MainMenu(); });
  home->gameObject()->SetActive(false);
  stars->btnNext = btnNext;
  gcm->NextBtn = next->gameObject();
  gcm->HomeBtn = home->gameObject();

  // The first-run hint: points the new player at the next level and finishes the guided flow.
  auto* hint = flow_ui::Group(e, "onBoardElement", column, false);
  // The free mission has no next level: its hint and button say where they lead, the menu.
  const bool toMenu = store::Flag(keys::DailyMissionModeMenu);
  // As wide as the column beside the advert allows on a 5:3 screen: the free mission's line is long.
  PointerWording::Add(flow_ui::Label(e, "HintText", hint, "", 44, {0.5f, 0}, {0, 270}, {1180, 70}),
                      toMenu ? "Well done, hunter! Tap MENU to choose your next hunt."
                             : "Well done, hunter! Tap NEXT for your next hunt.");
  flow_ui::MakeButton(e, "btnGuidedNext", hint, toMenu ? "MENU" : "NEXT", {0.5f, 0}, {220, 130}, {360, 110},
                      [stars, gcm] {
                        stars->OnBoardSuccess();
                        // The free mission has no next level (Next does nothing there): its hint leads to the
                        // menu instead of leaving the player on this screen.
                        if (store::Flag(keys::DailyMissionModeMenu))
                          gcm->MainMenu();
                        else
                          gcm->Next();
                      });
  stars->onBoardElement = hint;

  flow_ui::WithIcon(e,
                    flow_ui::MakeButton(e, "btnRewarded", column, "x2 COINS", {0.5f, 0}, {-220, 130},
                                        {360, 110}, [gcm] { gcm->PlayRewarded(); }),
                    menu_icons::Icon::Video);
  // Always a way out: the star panel offers neither the next button nor the guided hint to a
  // player who is not onboarded on a low-end device, where the hint never shows.
  flow_ui::MakeButton(e, "btnHome", complete, "MENU", {0, 0}, {150, 130}, {240, 90}, [gcm, stars] {
    // A won hunt left this way ends the guided first run as the hint's NEXT does, and the menu
    // offers the level after it, not the one just won.
    stars->OnBoardSuccess();
    ChooseTheNextLevel();
    gcm->MainMenu();
  });

  // ---- game over
  auto* over = flow_ui::FullPanel(e, "overPanel", canvas, ui_theme::kDefeat, false);
  flow_ui::EaseIn(over);
  auto* overColumn = BesideTheAdvert(e, over);
  flow_ui::Card(e, "card", overColumn, {0.5f, 0.5f}, {0, 50}, {1100, 560}, {0.05f, 0.02f, 0.02f, 0.6f});
  flow_ui::Label(e, "Title", overColumn, "GAME OVER", Size(Type::Display), {0.5f, 0.5f}, {0, 200},
                 {1000, 150});
  gcm->overReasonText = flow_ui::Label(e, "Reason", overColumn, "", 52, {0.5f, 0.5f}, {0, 82}, {1000, 70});
  gcm->overCoinsText =
      flow_ui::Label(e, "CoinsEarned", overColumn, "", 48, {0.5f, 0.5f}, {0, 12}, {1000, 64});
  gcm->overCoinsText->color = kStarOn;
  flow_ui::MakeButton(e, "btnRestart", overColumn, "RESTART", {0.5f, 0.5f}, {-220, -120}, {360, 110},
                      [gcm] { gcm->Restart(); });
  flow_ui::MakeButton(e, "btnMainMenu", overColumn, "MENU", {0.5f, 0.5f}, {220, -120}, {360, 110},
                      [gcm] { gcm->MainMenu(); });

  // ---- loading
  auto* loading = flow_ui::FullPanel(e, "loadingPanel", canvas, {0.02f, 0.04f, 0.03f, 0.97f}, false);
  flow_ui::Label(e, "LoadingText", loading, "Loading...", 72, hud_layout::kLoadingTitle.anchor,
                 hud_layout::kLoadingTitle.offset, {800, 100});

  // ---- extra coins: its own canvas, switched on and off rather than the object
  auto* reward = flow_ui::Group(e, "gotRewardPanel", canvas);
  auto* rewardCanvas = reward->AddComponent<eng::Canvas>();
  rewardCanvas->overrideSorting = true;
  rewardCanvas->sortingOrder = 10;
  rewardCanvas->SetEnabled(false);
  flow_ui::FullPanel(e, "Dim", reward, {0, 0, 0, 0.8f});
  auto* rewardText = flow_ui::Label(e, "rewardCoinText", reward, "", 80, {0.5f, 0.5f}, {0, 80}, {1400, 120});
  rewardText->color = kStarOn;
  flow_ui::MakeButton(e, "btnClose", reward, "OK", {0.5f, 0.5f}, {0, -120}, {360, 110},
                      [gcm] { gcm->Closed_Got_Rewarded(); });

  // ---- the advert break curtain, over everything
  auto* adBreak = flow_ui::MakeCanvas(e, "adBreak", 100);
  flow_ui::FullPanel(e, "Curtain", adBreak, {0, 0, 0, 0.85f});
  flow_ui::Label(e, "AdBreakText", adBreak, "Ad Break", 72, {0.5f, 0.5f}, {0, 0}, {800, 120});
  adBreak->SetActive(false);

  gcm->completePanel = complete;
  gcm->overPanel = over;
  gcm->loadingPanel = loading;
  gcm->gotRewardPanel = reward;
  gcm->adBreak = adBreak;
  gcm->increamentNumber = count;
  gcm->dinoHuntedPoint = hunted;
  gcm->rewardCoinText = rewardText;
  // The stored sound switches hold here too.
  auto* switches = sound_switches::Build(e, canvas, {1, 1}, {-30, -30});
  sound_switches::Collect(e, *switches, nullptr);
}

}  // namespace game
