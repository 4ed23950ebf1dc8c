/*
 * Drives one run of a level, with the stored mode flags, level and gun as its input. OnCreate
 * equips the gun, OnStart then reads the level numbers that LevelCompleteFunc later compares, and
 * a win or a loss writes GameCompleteState before it loads the result scene. The `once` flag is
 * shared by both endings, while the active state of the two pause objects serves as the pause
 * state. Most bodies run inside CatchAll, so a missing reference ends the rest of that block but
 * keeps the steps already done, which makes the order of the statements matter.
 */
#include "gameplay/game_manager_script.h"

#include "gameplay/dino_count_script.h"
#include "gameplay/game_status.h"
#include "gameplay/gun_selection.h"
#include "gameplay/level_manager.h"
#include "platform/animation/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/device/device.h"
#include "services/analytics.h"
#include "services/network.h"
#include "services/store_links.h"
#include "state/game_modes.h"
#include "state/progress_store.h"
#include "state/scene_flow.h"

// The singleton is shown as its game object, or as null when no controller is alive.
ENG_STATIC_FIELDS(GameManagerScript) {
  auto* inst = GameManagerScript::Instance.get();
  v.VisitObject("Instance", inst ? inst->gameObject() : nullptr);
}

namespace {

using eng::CatchAll;

// The ad service the controller was given, else the app's one (it may come up later).
AdsManager* Ads(const eng::Ref<AdsManager>& mine) {
  if (AdsManager* a = mine.get()) return a;
  return AdsManager::Instance.get();
}

// Gives null both for an empty reference and for an object without a source. OnStart accepts that
// and skips the volume, while SetMusicMuted throws on it.
eng::AudioSource* SourceOf(const eng::Ref<eng::GameObject>& obj) {
  return obj ? obj->GetComponent<eng::AudioSource>() : nullptr;
}

void SetAll(const std::vector<eng::Ref<eng::GameObject>>& list, bool active) {
  // A missing element ends the loop; the caller's catch-all keeps what was done.
  for (auto& o : list) o->SetActive(active);
}

}  // namespace

// Each string is the name a method is known by from outside. ShowPainUI also uses "HidePainUI" as
// a string for its timer, so a rename has to reach both places. GameOverFunc is exposed without an
// argument, so a call by this name leaves the reason at None.
GameManagerScript::GameManagerScript() {
  Expose("Pause", [this] { Pause(); });
  Expose("Resume", [this] { Resume(); });
  Expose("Restart", [this] { Restart(); });
  Expose("MainMenu", [this] { MainMenu(); });
  Expose("Next", [this] { Next(); });
  Expose("RateUs", [this] { RateUs(); });
  Expose("LoadExtraInterAd", [this] { LoadExtraInterAd(); });
  Expose("ShowExtraAds", [this] { ShowExtraAds(); });
  Expose("LevelCompleteFunc", [this] { LevelCompleteFunc(); });
  Expose("GameOverFunc", [this] { GameOverFunc(); });
  Expose("ShowPainUI", [this] { ShowPainUI(); });
  Expose("HidePainUI", [this] { HidePainUI(); });
  Expose("ShowAds", [this] { ShowAds(); });
  Expose("ShowBanner", [this] { ShowBanner(); });
  Expose("HideBanner", [this] { HideBanner(); });
  Expose("ShowSmartBanner", [this] { ShowSmartBanner(); });
  Expose("HideSmartBanner", [this] { HideSmartBanner(); });
  Expose("Deactivate_All_SceneObjects", [this] { Deactivate_All_SceneObjects(); });
  Expose("Activate_All_SceneObjects", [this] { Activate_All_SceneObjects(); });
  Expose("EquipGun", [this](int a) { EquipGun(a); });
  Expose("Set_Walker_Controller", &GameManagerScript::Set_Walker_Controller);
  Expose("Set_Sniper_Controller", &GameManagerScript::Set_Sniper_Controller);
  Expose("Show_AnalyticsEvent", &GameManagerScript::Show_AnalyticsEvent);
  Expose("OpenLevelCampaign", &GameManagerScript::OpenLevelCampaign);
  Expose("OpenLevelAdventure", &GameManagerScript::OpenLevelAdventure);
  Expose("OpenLevelHunting", &GameManagerScript::OpenLevelHunting);
  Expose("OpenLevelSafari", &GameManagerScript::OpenLevelSafari);
  Expose("OpenLevelDailyMission", &GameManagerScript::OpenLevelDailyMission);
  Expose("OpenLevelDailyMissionMenu", &GameManagerScript::OpenLevelDailyMissionMenu);
}

// A live controller answers first. Once Instance reads null, the answer is the copy OnDestroy
// kept, or false if no controller was destroyed yet.
bool GameManagerScript::ShowTutorialOfLastRun() {
  if (auto* g = Instance.get()) return g->showTutorial;
  return lastShowTutorial_;
}

void GameManagerScript::OnCreate() {
  CatchAll([&] {
    // Set before anything that can throw, so others find the controller even if the rest of the
    // set-up stops early.
    Instance = this;
    // The mode's fixed gun overwrites the stored one, so this must come before EquipGun reads the
    // key. The daily check runs second and wins if both kinds of flag are set: 12 is replaced by
    // 13.
    if (store::Flag(keys::SafariMode) || store::Flag(keys::SafariEscapeMode)) store::Set(keys::Gun, 12);
    if (store::Flag(keys::DailyMissionMode) || store::Flag(keys::DailyMissionModeMenu))
      store::Set(keys::Gun, 13);
    EquipGun(store::Get(keys::Gun, 0));
    // This may still be null here; Ads() then falls back to the app's instance at each use.
    adsManager = AdsManager::Instance;
    // True only in Campaign at level 1. A level that was never stored counts as the fallback
    // value.
    showTutorial =
        store::Flag(keys::CampaignMode) && store::Get(keys::LevelCampaign, keys::kLevelFallbackGameplay) == 1;
    lowEndDevice = store::Get(keys::LowEndDevice, 0) == 1;
  });
}

void GameManagerScript::OnStart() {
  CatchAll([&] {
    // With no mode flag set, n and i keep their values and no start event is logged. Otherwise n
    // is the highest unlocked level and i the one being played, and i must be read before the
    // event is built from it.
    if (auto mode = FirstActiveMode(order::kGameplayStart)) {
      n = HighestUnlocked(*mode, keys::kCompletedFallbackGameplay);
      i = CurrentLevel(*mode, keys::kLevelFallbackGameplay);
      Show_AnalyticsEvent(LevelStartEvent(*mode, i));
    }
    if (auto* src = SourceOf(music)) src->volume = store::Get(keys::Volume, keys::kVolumeFallback);
    once = false;
  });
}

// The last chance to save the value, since Instance no longer leads to this object afterwards.
void GameManagerScript::OnDestroy() { lastShowTutorial_ = showTutorial; }

// Fields are passed under their own names, so renaming a string changes what a visitor sees.
// pauseKeyTaken and the static members are not passed.
void GameManagerScript::VisitFields(eng::FieldVisitor& v) {
  v.Visit("adBreak", adBreak);
  v.Visit("PausePanel", PausePanel);
  v.Visit("music", music);
  v.Visit("btnpause", btnpause);
  v.Visit("healthBar", healthBar);
  v.Visit("timerBar", timerBar);
  v.Visit("btnFire", btnFire);
  v.Visit("btnRun", btnRun);
  v.Visit("btnJoyStick", btnJoyStick);
  v.Visit("dinoRemainingPanel", dinoRemainingPanel);
  v.Visit("tapToFire", tapToFire);
  v.Visit("tapToRun", tapToRun);
  v.Visit("dragToMove", dragToMove);
  v.Visit("gameplayCanvas", gameplayCanvas);
  v.Visit("non_SniperControllers", non_SniperControllers);
  v.Visit("Walker_Controller", Walker_Controller);
  v.Visit("Sniper_Controller", Sniper_Controller);
  v.Visit("n", n);
  v.Visit("i", i);
  v.Visit("once", once);
  v.Visit("showTutorial", showTutorial);
  v.Visit("lowEndDevice", lowEndDevice);
  v.Visit("_dragToMove", _dragToMove);
  v.Visit("_tapToRun", _tapToRun);
  v.Visit("levelManager", levelManager);
  v.Visit("playerControl", playerControl);
  v.Visit("all_SceneObjects", all_SceneObjects);
  v.Visit("adsManager", adsManager);
  v.Visit("lastPetradon", lastPetradon);
  v.Visit("clearCutSceneObjs", clearCutSceneObjs);
  v.Visit("gameMode", gameMode);
  v.Visit("PainUI", PainUI);
  v.Visit("compMssg", compMssg);
}

// ---------------------------------------------------------------- gun and controller

void GameManagerScript::EquipGun(int gun) {
  CatchAll([&] {
    // Guns 0 to 5 belong to the walking controller and other numbers to the sniper. The daily
    // missions are the exception and must be tested first: their gun 13 would otherwise go to the
    // sniper, as the Safari gun 12 does.
    bool daily = store::Flag(keys::DailyMissionMode) || store::Flag(keys::DailyMissionModeMenu);
    if (daily || (gun >= 0 && gun <= 5))
      Set_Walker_Controller(gun);
    else
      Set_Sniper_Controller(gun);
  });
}

void GameManagerScript::Set_Walker_Controller(int selected_Weapon) {
  CatchAll([&] {
    // The level manager gets the controller before the gun is chosen, so it has its player object
    // even if no weapon switcher is found. In that case Need throws and playerControl keeps its
    // former value.
    Walker_Controller->SetActive(true);
    levelManager->fpsMain = Walker_Controller.get();
    eng::Need(Walker_Controller->GetComponentInChildren<GunSelection>(), "weapon switcher")
        .Set_selectedWeapons(selected_Weapon);
    playerControl = Control::non_sniper;
  });
}

void GameManagerScript::Set_Sniper_Controller(int selected_Weapon) {
  CatchAll([&] {
    Sniper_Controller->SetActive(true);
    levelManager->fpsMain = Sniper_Controller.get();
    eng::Need(Sniper_Controller->GetComponentInChildren<GunSelection>(), "weapon switcher")
        .Set_selectedWeapons(selected_Weapon);
    playerControl = Control::sniper;
    // Comes last because an empty entry in the list ends the block, and by then the gun and
    // playerControl are already set.
    SetAll(non_SniperControllers, false);
  });
}

// ---------------------------------------------------------------- end of the run

void GameManagerScript::GameOverFunc(GameOverReason reason) {
  // A loss after a win, or a second loss, is dropped here, so the first result stands.
  if (once) return;
  CatchAll([&] {
    engine().time().timeScale = 0;
    DinoCountScript::dinoCount = 0;
    // The result scene reads these statics, so they are written before the load. `once` is set
    // only after the load call, so a throw on the way leaves the run open to be ended again.
    GameCompleteState::state = GameStatus::gameOver;
    GameCompleteState::reason = reason;
    HideSmartBanner();
    engine().LoadScene(scenes::kGameComplete);
    once = true;
  });
}

void GameManagerScript::LevelCompleteFunc() {
  if (once) return;
  CatchAll([&] {
    // Only a win on the newest unlocked level can unlock another. With n = 4, replaying level 2
    // skips this, while winning level 4 calls UnlockAfterWin and i takes its result.
    if (i >= n)
      if (auto mode = FirstActiveMode(order::kUnlock)) i = UnlockAfterWin(*mode, i, n);
    GameCompleteState::state = GameStatus::gameComplete;
    // Low-end devices go straight to the result scene, without a message or cutscene, and this
    // test comes before the Safari Escape one.
    if (store::Get(keys::LowEndDevice, 0) == 1) {
      HideSmartBanner();
      engine().LoadSceneAsync(scenes::kGameComplete);
    } else if (gameMode == GameMode::SafariEscape) {
      // The player is put away before the cutscene objects appear. The message routine then waits
      // 5 seconds for the scene to play and 2 more with the text, so the result loads after about
      // 7 seconds.
      Walker_Controller->SetActive(false);
      SetAll(clearCutSceneObjs, true);
      StartRoutine(DisplayMessageSafariEscape(5));
    } else {
      StartRoutine(DisplayMessage(1.5f));
    }
    once = true;
  });
}

// Shows the message in place of the play HUD. The wait is in real seconds, so timeScale does not
// stretch or stop it.
eng::Routine GameManagerScript::DisplayMessage(float t) {
  compMssg->SetActive(true);
  gameplayCanvas->SetActive(false);
  co_await eng::WaitRealSeconds{t};
  HideSmartBanner();
  engine().LoadSceneAsync(scenes::kGameComplete);
}

eng::Routine GameManagerScript::DisplayMessageSafariEscape(float t) {
  gameplayCanvas->SetActive(false);
  co_await eng::WaitRealSeconds{t};
  compMssg->SetActive(true);
  co_await eng::WaitRealSeconds{2};
  HideSmartBanner();
  engine().LoadSceneAsync(scenes::kGameComplete);
}

// ---------------------------------------------------------------- pause

void GameManagerScript::SetMusicMuted(bool muted) { eng::Need(SourceOf(music), "music source").mute = muted; }

// Online, the panel comes after an advert break; offline, it comes at once. Time stops here in
// both cases, before any wait.
void GameManagerScript::Pause() {
  // A second press while paused would start another ad break over the panel.
  if (Paused() || pauseKeyTaken) return;
  if (!services::InternetReachable()) return PauseAtOnce();
  CatchAll([&] {
    engine().time().timeScale = 0;
    // From here on Paused() is true, although the panel itself appears only at the end of
    // NowPause.
    adBreak->SetActive(true);
    StartRoutine(NowPause(1.5f));
    HideSmartBanner();
  });
}

void GameManagerScript::PauseAtOnce() {
  // If the advert break is already running, it is left to bring up the panel itself. pauseKeyTaken
  // is not tested, so this pause also works while another page holds the pause key.
  if (Paused()) return;
  CatchAll([&] {
    engine().time().timeScale = 0;
    PausePanel->SetActive(true);
    Deactivate_All_SceneObjects();
    SetMusicMuted(true);
    HideSmartBanner();
  });
}

// The advert break counts as paused too. An empty reference counts as not showing.
bool GameManagerScript::Paused() const {
  return (PausePanel && PausePanel->activeSelf()) || (adBreak && adBreak->activeSelf());
}

// With t = 1.5 the break shows for 1 second, then the scene objects go off and the adverts start,
// and half a second later the panel replaces the break. The waits must be in real time because
// Pause has set timeScale to 0. No wait lies between the last two lines, so Paused() does not turn
// false in between.
eng::Routine GameManagerScript::NowPause(float t) {
  co_await eng::WaitRealSeconds{t - 0.5f};
  Deactivate_All_SceneObjects();
  SetMusicMuted(true);
  ShowBanner();
  ShowAds();
  co_await eng::WaitRealSeconds{0.5};
  adBreak->SetActive(false);
  PausePanel->SetActive(true);
}

// Reverses both ways of pausing. The rectangular banner of the pause is taken down and the smart
// banner of normal play comes back, the latter only when online.
void GameManagerScript::Resume() {
  CatchAll([&] {
    HideBanner();
    engine().time().timeScale = 1;
    PausePanel->SetActive(false);
    SetMusicMuted(false);
    Activate_All_SceneObjects();
    ShowSmartBanner();
  });
}

void GameManagerScript::Deactivate_All_SceneObjects() {
  CatchAll([&] { SetAll(all_SceneObjects, false); });
}

void GameManagerScript::Activate_All_SceneObjects() {
  CatchAll([&] { SetAll(all_SceneObjects, true); });
}

// ---------------------------------------------------------------- restart and leaving

void GameManagerScript::Restart() {
  CatchAll([&] {
    HideBanner();
    // A restart comes from a stopped game as well, so time runs again before the break's wait
    // begins.
    engine().time().timeScale = 1;
    StartRoutine(ExtraAdsBreak());
  });
}

// Despite its name this also reloads the level, because ExtraAdsBreak ends in ShowExtraAds. Unlike
// Restart it does nothing when offline and leaves timeScale alone.
void GameManagerScript::LoadExtraInterAd() {
  CatchAll([&] {
    if (services::InternetReachable()) StartRoutine(ExtraAdsBreak());
  });
}

eng::Routine GameManagerScript::ExtraAdsBreak() {
  adBreak->SetActive(true);
  co_await eng::WaitSeconds{2};
  ShowExtraAds();
}

// The advert is optional, the reload is not: without an ad service the active scene is still
// loaded again by its name. The stored level is not touched, so the same level starts over.
void GameManagerScript::ShowExtraAds() {
  CatchAll([&] {
    if (AdsManager* a = Ads(adsManager)) a->ShowInterstitialAny();
    adBreak->SetActive(false);
    const eng::SceneInfo* active = engine().scenes().At(engine().activeSceneIndex());
    engine().LoadSceneAsync(eng::Need(active, "active scene").name);
  });
}

void GameManagerScript::MainMenu() {
  CatchAll([&] {
    HideBanner();
    engine().LoadScene(scenes::MenuVariant());
    MenuFlags::skipToModes = true;
  });
}

void GameManagerScript::RateUs() {
  CatchAll([&] {
    if (services::InternetReachable()) eng::Device::OpenURL(services::kGameStorePage);
  });
}

// ---------------------------------------------------------------- in-scene level change

void GameManagerScript::Next() {
  CatchAll([&] {
    HideBanner();
    engine().time().timeScale = 1;
    auto mode = FirstActiveMode(order::kInSceneNext);
    if (!mode) return;
    // A level that was never stored counts as 1, so the next one is 2. The openers check the upper
    // limit, not this method.
    int next = CurrentLevel(*mode, 1) + 1;
    switch (*mode) {
      case Mode::Adventure:
        OpenLevelAdventure(next);
        break;
      case Mode::Campaign:
        OpenLevelCampaign(next);
        break;
      case Mode::TrophyHunt:
        OpenLevelHunting(next);
        break;
      case Mode::Safari:
        OpenLevelSafari(next);
        break;
      case Mode::DailyMission:
        OpenLevelDailyMission(next);
        break;
      case Mode::DailyMissionMenu:
        OpenLevelDailyMissionMenu(next);
        break;
      // Modes without an opener stay in the current scene, with time running again.
      default:
        break;
    }
  });
}

void GameManagerScript::OpenInScene(int modeIndex, int levelNo) {
  CatchAll([&] {
    Mode mode = Mode(modeIndex);
    std::string scene;
    bool within;
    if (mode == Mode::Safari) {
      // The gameplay scene has no Safari lookup of its own: use the level table's.
      within = levelNo <= Info(mode).levelCount;
      scene = SceneForLevel(mode, levelNo);
    } else {
      const InSceneOpener& o = InSceneOpenerOf(mode);
      // The limit is inclusive: with a maxLevel of 10, level 10 loads and level 11 leads to the
      // menu.
      within = levelNo <= o.maxLevel;
      scene = InSceneScene(o.lookup, levelNo);
    }
    if (within) {
      // Stored before the load because the new scene's controller reads the current level in
      // OnStart. A level past the limit is not stored, so the progress key keeps a playable
      // number.
      SetCurrentLevel(mode, levelNo);
      engine().LoadScene(scenes::SceneToLoad(scene));
    } else {
      engine().LoadScene(scenes::MenuVariant());
    }
  });
}

void GameManagerScript::OpenLevelCampaign(int levelNo) { OpenInScene(int(Mode::Campaign), levelNo); }
void GameManagerScript::OpenLevelAdventure(int levelNo) { OpenInScene(int(Mode::Adventure), levelNo); }
void GameManagerScript::OpenLevelHunting(int levelNo) { OpenInScene(int(Mode::TrophyHunt), levelNo); }
void GameManagerScript::OpenLevelSafari(int levelNo) { OpenInScene(int(Mode::Safari), levelNo); }
void GameManagerScript::OpenLevelDailyMission(int levelNo) { OpenInScene(int(Mode::DailyMission), levelNo); }
void GameManagerScript::OpenLevelDailyMissionMenu(int levelNo) {
  OpenInScene(int(Mode::DailyMissionMenu), levelNo);
}

std::string GameManagerScript::Open_Scene(int lv) const {
  return InSceneScene(InSceneLookup::Open_Scene, lv);
}
std::string GameManagerScript::Open_Adventure_Scene(int lv) const {
  return InSceneScene(InSceneLookup::Open_Adventure_Scene, lv);
}
std::string GameManagerScript::Open_Hunting_Scene(int lv) const {
  return InSceneScene(InSceneLookup::Open_Hunting_Scene, lv);
}
std::string GameManagerScript::Open_DailyMission_Scene(int lv) const {
  return InSceneScene(InSceneLookup::Open_DailyMission_Scene, lv);
}
// Uses the same lookup as Open_DailyMission_Scene, so a change there affects both daily modes.
std::string GameManagerScript::Open_DailyMissionMenu_Scene(int lv) const {
  return InSceneScene(InSceneLookup::Open_DailyMission_Scene, lv);
}

// ---------------------------------------------------------------- heads-up display

void GameManagerScript::ShowPainUI() {
  CatchAll([&] {
    PainUI->SetActive(true);
    // Each hurt starts the time again: a long bite keeps the overlay up, not just its first 1.2 s.
    CancelInvoke("HidePainUI");
    Invoke("HidePainUI", 1.2);
  });
}

void GameManagerScript::HidePainUI() {
  CatchAll([&] { PainUI->SetActive(false); });
}

// Switching on restarts the tween rather than letting it continue. Switching off kills it without
// clearing its enabled state. A null target or one without a tween throws inside the block and
// changes nothing.
void GameManagerScript::Enable_Disable_Animation(eng::GameObject* target, bool isEnabled) {
  CatchAll([&] {
    auto* tween = &eng::Need(eng::Need(target, "animation target").GetComponent<eng::Tween>(), "tween");
    if (isEnabled) {
      tween->SetEnabled(true);
      tween->Restart();
    } else {
      tween->Kill();
    }
  });
}

// ---------------------------------------------------------------- adverts and analytics

void GameManagerScript::ShowAds() {
  CatchAll([&] {
    if (services::InternetReachable())
      if (AdsManager* a = Ads(adsManager)) a->ShowInterstitialAny();
  });
}

// This is the rectangular banner used while paused; ShowSmartBanner is the one that calls the
// service's ShowBanner. The similar names are easy to swap.
void GameManagerScript::ShowBanner() {
  CatchAll([&] {
    if (services::InternetReachable())
      if (AdsManager* a = Ads(adsManager)) a->ShowRectBanner();
  });
}

// Hiding does not ask for a connection, so a banner shown earlier can still be removed after the
// network drops.
void GameManagerScript::HideBanner() {
  CatchAll([&] {
    if (AdsManager* a = Ads(adsManager)) a->HideRectBanner();
  });
}

void GameManagerScript::ShowSmartBanner() {
  CatchAll([&] {
    if (services::InternetReachable())
      if (AdsManager* a = Ads(adsManager)) a->ShowBanner();
  });
}

void GameManagerScript::HideSmartBanner() {
  CatchAll([&] {
    if (AdsManager* a = Ads(adsManager)) a->HideBanner();
  });
}

void GameManagerScript::Show_AnalyticsEvent(const std::string& eventName) {
  services::Show_AnalyticsEvent(eventName);
}
