/*
 * Runs the result screen, from paying the coins to loading the next scene. OnCreate works out and
 * pays the reward, then OnEnable opens the panel named by the shared state, after an advert break
 * when online. The buttons pick a game mode from the stored flags and go through OpenLevel, which
 * shows the loading panel, stores the level number and starts a delayed scene load. OnCreate has
 * to run before a panel opens, since the panels print totalCoins and the banner calls test
 * tutorialLevel.
 */
#include "gameplay/game_complete_manager.h"

#include <any>

#include "gameplay/game_manager_script.h"
#include "gameplay/inreament_number.h"
#include "gameplay/video_notice.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/ui/canvas.h"
#include "services/analytics.h"
#include "services/network.h"
#include "state/progress_store.h"

using eng::CatchAll;

ENG_STATIC_FIELDS(GameCompleteManager) { v.Visit("state", GameCompleteState::state); }

namespace {

// Seconds the loading panel stays up before the next scene loads.
constexpr float kLoadingSeconds = 2.5f;

}  // namespace

// HidePanels, GameComplete and GameOver have no CatchAll in their bodies because OpenPanel calls
// them inside its own, so their exposed entries add one. Enum arguments arrive as plain ints and
// are cast here.
GameCompleteManager::GameCompleteManager() {
  Expose("AdBreak", [this] { AdBreak(); });
  Expose("HidePanels", [this] { CatchAll([&] { HidePanels(); }); });
  Expose("GameComplete", [this] { CatchAll([&] { GameComplete(); }); });
  Expose("GameOver", [this] { CatchAll([&] { GameOver(); }); });
  Expose("OpenPanel", [this](int a) { OpenPanel(GameStatus(a)); });
  Expose("Next", [this] { Next(); });
  Expose("Restart", [this] { Restart(); });
  Expose("MainMenu", [this] { MainMenu(); });
  Expose("PlayRewarded", [this] { PlayRewarded(); });
  Expose("RewardLevelComplete", [this] { RewardLevelComplete(); });
  Expose("Closed_Got_Rewarded", [this] { Closed_Got_Rewarded(); });
  Expose("ShowAds", [this] { ShowAds(); });
  Expose("ShowBanner", [this] { ShowBanner(); });
  Expose("HideBanner", [this] { HideBanner(); });
  Expose("Show_AnalyticsEvent", [this](const std::string& a) { Show_AnalyticsEvent(a); });
  Expose("OpenLevelCampaign", [this](int a) { OpenLevelCampaign(a); });
  Expose("OpenLevelAdventure", [this](int a) { OpenLevelAdventure(a); });
  Expose("OpenLevelHunting", [this](int a) { OpenLevelHunting(a); });
  Expose("OpenLevelSafari", [this](int a) { OpenLevelSafari(a); });
  Expose("OpenLevelAnimalHunt", [this](int a) { OpenLevelAnimalHunt(a); });
  Expose("OpenLevelSafariEscape", [this](int a) { OpenLevelSafariEscape(a); });
  Expose("OpenLevelDailyMission", [this](int a) { OpenLevelDailyMission(a); });
  Expose("OpenLevelDailyMissionMenu", [this](int a) { OpenLevelDailyMissionMenu(a); });
}

void GameCompleteManager::VisitFields(eng::FieldVisitor& v) {
  v.Visit("completePanel", completePanel);
  v.Visit("overPanel", overPanel);
  v.Visit("loadingPanel", loadingPanel);
  v.Visit("gotRewardPanel", gotRewardPanel);
  v.Visit("adBreak", adBreak);
  // The static state is listed here as well as in the static fields, so it can also be reached
  // through an instance.
  v.Visit("state", GameCompleteState::state);
  v.Visit("adsManager", adsManager);
  v.Visit("increamentNumber", increamentNumber);
  v.Visit("dinoHuntedPoint", dinoHuntedPoint);
  v.Visit("rewardCoinText", rewardCoinText);
  v.Visit("overReasonText", overReasonText);
  v.Visit("overCoinsText", overCoinsText);
  v.Visit("totalDinos", totalDinos);
  v.Visit("totalCoins", totalCoins);
  v.Visit("tutorialLevel", tutorialLevel);
  v.Visit("HomeBtn", HomeBtn);
  v.Visit("NextBtn", NextBtn);
}

// ---------------------------------------------------------------- opening

void GameCompleteManager::OnCreate() {
  CatchAll([&] {
    adsManager = AdsManager::Instance;
    totalDinos = store::Get(keys::DinoCount, 0);
    // Each kill pays 20 on top of a flat 500: 4 kills give 580. The sum does not depend on state,
    // so a lost level pays the same.
    totalCoins = totalDinos * 20 + 500;
    // Paid here and not in GameComplete or GameOver, so opening those panels again adds nothing.
    store::Add(keys::Coins, totalCoins);
    dinoHuntedPoint->text = std::to_string(totalDinos) + " X 20";
    tutorialLevel = GameManagerScript::ShowTutorialOfLastRun();
  });
}

void GameCompleteManager::OnEnable() {
  CatchAll([&] {
    // Offline there is no advert to wait for, so the panel opens at once; online FewSeconds opens
    // it when the break ends.
    if (services::InternetReachable())
      AdBreak();
    else
      OpenPanel(state);
  });
}

void GameCompleteManager::AdBreak() {
  CatchAll([&] {
    adBreak->SetActive(true);
    StartRoutine(FewSeconds(2));
  });
}

eng::Routine GameCompleteManager::FewSeconds(float time_T) {
  // Counts real seconds, so the break also ends while the time scale is zero. With time_T 2 the
  // adverts are asked for after 1.5 seconds and the panel opens 0.5 seconds later.
  co_await eng::WaitRealSeconds{time_T - 0.5};
  ShowBanner();
  ShowAds();
  co_await eng::WaitRealSeconds{0.5};
  adBreak->SetActive(false);
  OpenPanel(state);
}

void GameCompleteManager::SetRewardCanvas(bool on) {
  // Only the canvas is switched; the panel object itself is left as it is.
  eng::Need(gotRewardPanel->GetComponent<eng::Canvas>(), "canvas of gotRewardPanel").SetEnabled(on);
}

void GameCompleteManager::OpenPanel(GameStatus status) {
  CatchAll([&] {
    // Hiding everything first leaves at most one of the four panels up. The adBreak cover is not
    // among them and is taken down by FewSeconds.
    HidePanels();
    switch (status) {
      case GameStatus::gameComplete:
        GameComplete();
        break;
      case GameStatus::gameOver:
        GameOver();
        break;
      case GameStatus::loading:
        loadingPanel->SetActive(true);
        break;
      case GameStatus::gotReward:
        // Calls the manager directly, so unlike HideBanner this also takes the banner down on the
        // tutorial level.
        adsManager->HideRectBanner();
        SetRewardCanvas(true);
        rewardCoinText->text = "GOT EXTRA " + std::to_string(totalCoins) + " COINS";
        // Each opening of this panel pays totalCoins again: after 580 from OnCreate, the extra
        // reward brings the level to 1160.
        store::Add(keys::Coins, totalCoins);
        break;
    }
  });
}

void GameCompleteManager::HidePanels() {
  completePanel->SetActive(false);
  overPanel->SetActive(false);
  loadingPanel->SetActive(false);
  SetRewardCanvas(false);
}

void GameCompleteManager::GameComplete() {
  // A daily mission opened from the timed reward has no next level, so the home button takes the
  // place of the next button.
  if (store::Flag(keys::DailyMissionModeMenu)) {
    HomeBtn->SetActive(true);
    NextBtn->SetActive(false);
    // Won: the free-mission card waits for the next timed reward.
    store::Set(keys::FreeMissionWaiting, 0);
  }
  completePanel->SetActive(true);
  store::Set(keys::ShowReward, 1);
  // The event carries the level just won, because the stored number moves on only when OpenLevel
  // runs. With no active mode nothing is sent.
  if (auto mode = FirstActiveMode(order::kResultWinEvent))
    Show_AnalyticsEvent(LevelWinEvent(*mode, CurrentLevel(*mode, keys::kLevelFallbackGameplay)));
}

// What the GAME OVER screen says lost the level; empty when the level did not say.
const char* GameCompleteManager::ReasonText(GameOverReason reason) {
  switch (reason) {
    case GameOverReason::TimeUp:
      return "TIME'S UP";
    case GameOverReason::Bitten:
      return "YOU WERE BITTEN";
    case GameOverReason::Escaped:
      return "YOUR PREY ESCAPED";
    case GameOverReason::None:
      break;
  }
  return "";
}

// Prints the reward already paid in OnCreate and adds no coins itself. Of all the modes, only
// DailyMissionMode reports its loss from here.
void GameCompleteManager::GameOver() {
  overPanel->SetActive(true);
  // The coins of a lost level are paid too (on opening): the player is told so, and why it ended.
  if (overReasonText) overReasonText->text = ReasonText(GameCompleteState::reason);
  if (overCoinsText) overCoinsText->text = "+" + std::to_string(totalCoins) + " COINS";
  ShowBanner();
  ShowAds();
  if (store::Flag(keys::DailyMissionMode))
    Show_AnalyticsEvent(
        DailyMissionFailEvent(store::Get(keys::LevelDailyMission, keys::kLevelFallbackGameplay)));
}

void GameCompleteManager::Show_AnalyticsEvent(const std::string& eventName) {
  services::Show_AnalyticsEvent(eventName);
}

// ---------------------------------------------------------------- buttons

void GameCompleteManager::Next() {
  CatchAll([&] {
    // ExtendLoadingFor waits in game time, so with the time scale left at zero the next scene
    // would never load.
    engine().time().timeScale = 1;
    // The first mode in the list whose flag is set wins, so the order matters if several flags are
    // set. The level number may run past the end here; OpenLevel wraps it.
    for (Mode m : order::kResultNextRestart) {
      // The daily mission from the timed reward has no next level (its button is hidden).
      if (m == Mode::DailyMissionMenu) break;
      if (store::Flag(Info(m).flag)) {
        OpenInMode(m, CurrentLevel(m, keys::kLevelFallbackGameplay) + 1);
        return;
      }
    }
  });
}

void GameCompleteManager::Restart() {
  CatchAll([&] {
    // Needed for the same game-time wait as in Next. The stored level is opened unchanged, and the
    // timed-reward daily mission is not shut out here.
    engine().time().timeScale = 1;
    if (auto m = FirstActiveMode(order::kResultNextRestart))
      OpenInMode(*m, CurrentLevel(*m, keys::kLevelFallbackGameplay));
  });
}

void GameCompleteManager::MainMenu() {
  CatchAll([&] {
    // The banner belongs to the adverts manager and not to a panel, so it is taken down explicitly
    // before the scene changes.
    HideBanner();
    engine().LoadScene(scenes::MenuVariant());
  });
}

void GameCompleteManager::PlayRewarded() {
  CatchAll([&] {
    video_notice::ReadyOrSay(engine(), adsManager.get());
    if (services::InternetReachable()) adsManager->ShowRewardedVideoAny(RewardType::Level_Complete_Reward);
  });
}

// Opening this panel is also what pays the extra coins, so each call pays once more.
void GameCompleteManager::RewardLevelComplete() { OpenPanel(GameStatus::gotReward); }

void GameCompleteManager::Closed_Got_Rewarded() {
  // Puts completePanel back directly instead of calling GameComplete, which would send the win
  // event a second time. ReCount then refreshes the coin display.
  CatchAll([&] {
    SetRewardCanvas(false);
    completePanel->SetActive(true);
    increamentNumber->ReCount();
  });
}

// ---------------------------------------------------------------- level openers

void GameCompleteManager::OpenInMode(Mode mode, int levelNo) {
  // Turns a Mode into its named opener. TrophyHunt goes to OpenLevelHunting, the one pair whose
  // names differ.
  switch (mode) {
    case Mode::Campaign:
      return OpenLevelCampaign(levelNo);
    case Mode::Adventure:
      return OpenLevelAdventure(levelNo);
    case Mode::TrophyHunt:
      return OpenLevelHunting(levelNo);
    case Mode::Safari:
      return OpenLevelSafari(levelNo);
    case Mode::AnimalHunt:
      return OpenLevelAnimalHunt(levelNo);
    case Mode::SafariEscape:
      return OpenLevelSafariEscape(levelNo);
    case Mode::DailyMission:
      return OpenLevelDailyMission(levelNo);
    case Mode::DailyMissionMenu:
      return OpenLevelDailyMissionMenu(levelNo);
  }
}

// Common path of all the level openers. A number past the mode's last level starts again at 1:
// with levelCount 10, Next on level 10 asks for 11 and gets 1.
void GameCompleteManager::OpenLevel(Mode mode, int levelNo) {
  CatchAll([&] {
    // The modeType number in ModeInfo is cast to the enum below, so it must keep to the enum's
    // explicit values, such as 5 for SafariEscape.
    const ModeInfo& info = Info(mode);
    // Passes the status as an argument and leaves the shared state alone, so state still tells how
    // the last level ended.
    OpenPanel(GameStatus::loading);
    // Both daily mission modes load through the same lookup.
    auto mtype = modeType(info.modeType);
    if (levelNo <= info.levelCount) {
      // Stored before the load starts, so that CurrentLevel agrees with the scene that comes up
      // and Restart finds the same level.
      SetCurrentLevel(mode, levelNo);
      StartRoutine(ExtendLoadingFor(mtype, levelNo, kLoadingSeconds));
    } else {
      HideBanner();
      SetCurrentLevel(mode, 1);
      StartRoutine(ExtendLoadingFor(mtype, 1, kLoadingSeconds));
    }
  });
}

void GameCompleteManager::OpenLevelCampaign(int levelNo) { OpenLevel(Mode::Campaign, levelNo); }
void GameCompleteManager::OpenLevelAdventure(int levelNo) { OpenLevel(Mode::Adventure, levelNo); }
void GameCompleteManager::OpenLevelHunting(int levelNo) { OpenLevel(Mode::TrophyHunt, levelNo); }
void GameCompleteManager::OpenLevelSafari(int levelNo) { OpenLevel(Mode::Safari, levelNo); }
void GameCompleteManager::OpenLevelAnimalHunt(int levelNo) { OpenLevel(Mode::AnimalHunt, levelNo); }
void GameCompleteManager::OpenLevelSafariEscape(int levelNo) { OpenLevel(Mode::SafariEscape, levelNo); }
void GameCompleteManager::OpenLevelDailyMission(int levelNo) { OpenLevel(Mode::DailyMission, levelNo); }
void GameCompleteManager::OpenLevelDailyMissionMenu(int levelNo) {
  OpenLevel(Mode::DailyMissionMenu, levelNo);
}

// Looks the scene up only after the wait, so the gun that a Trophy Hunt lookup stores is written
// just before the load.
eng::Routine GameCompleteManager::ExtendLoadingFor(modeType mtype, int lvlNo, float t) {
  co_await eng::WaitSeconds{t};
  HideBanner();
  engine().LoadScene(scenes::SceneToLoad(SceneOf(mtype, lvlNo)));
}

std::string GameCompleteManager::SceneOf(modeType mtype, int lvlNo) {
  switch (mtype) {
    case modeType::Campaign:
      return Open_Scene(lvlNo);
    case modeType::AnimHunt:
      return Open_AnimalHunt_Scene(lvlNo);
    case modeType::Adventure:
      return Open_Adventure_Scene(lvlNo);
    case modeType::Safari:
      return Open_Safari_Scene(lvlNo);
    // Survival is the enum's name for Trophy Hunt, and the only case whose lookup also writes to
    // the store.
    case modeType::Survival:
      return Open_Hunting_Scene(lvlNo);
    case modeType::SafariEscape:
      return Open_SafariEscape_Scene(lvlNo);
    case modeType::DailyMission:
      return Open_DailyMission_Scene(lvlNo);
    case modeType::DailyMissionMenu:
      return Open_DailyMission_SceneMenu(lvlNo);
  }
  // Reached only by a number outside the enum, which the cast in OpenLevel would let through; the
  // player then lands in the menu.
  return scenes::kMenu;
}

// ---------------------------------------------------------------- scene lookups

std::string GameCompleteManager::Open_Scene(int i) const { return SceneForLevel(Mode::Campaign, i); }
std::string GameCompleteManager::Open_AnimalHunt_Scene(int i) const {
  return SceneForLevel(Mode::AnimalHunt, i);
}
std::string GameCompleteManager::Open_Adventure_Scene(int i) const {
  return SceneForLevel(Mode::Adventure, i);
}
std::string GameCompleteManager::Open_Safari_Scene(int i) const { return SceneForLevel(Mode::Safari, i); }
// All Safari Escape levels share one scene, so the number is ignored here and the stored level
// alone tells them apart.
std::string GameCompleteManager::Open_SafariEscape_Scene(int) const { return scenes::kSafariEscape; }
std::string GameCompleteManager::Open_DailyMission_Scene(int i) const {
  return SceneForLevel(Mode::DailyMission, i);
}
std::string GameCompleteManager::Open_DailyMission_SceneMenu(int i) const {
  return SceneForLevel(Mode::DailyMissionMenu, i);
}

// Picks the gun along with the scene. A number outside the mode's levels leaves the stored gun
// untouched.
std::string GameCompleteManager::Open_Hunting_Scene(int i) {
  if (i >= 1 && i <= Info(Mode::TrophyHunt).levelCount) {
    // Odd levels are played in day and night jungles with a rifle, even ones up close.
    if (i % 2 == 1)
      store::Set(keys::Gun, eng::Need(sniperData, "sniperData").Selected_Gun() + 6);
    else
      store::Set(keys::Gun, eng::Need(otherGunData, "otherGunData").Selected_Gun());
  }
  // The scene depends on the level number alone, not on the gun stored above.
  return SceneForLevel(Mode::TrophyHunt, i);
}

// ---------------------------------------------------------------- adverts

void GameCompleteManager::ShowAds() {
  CatchAll([&] {
    if (services::InternetReachable()) adsManager->ShowInterstitialAny();
  });
}

void GameCompleteManager::ShowBanner() {
  CatchAll([&] {
    // The null test on adsManager matters because GameOver and FewSeconds call this as one step
    // among several, whether or not a manager exists.
    if (!tutorialLevel && adsManager && services::InternetReachable()) adsManager->ShowRectBanner();
  });
}

void GameCompleteManager::HideBanner() {
  CatchAll([&] {
    // Mirrors the tutorial test in ShowBanner: a banner this screen did not put up is not taken
    // down by it either.
    if (!tutorialLevel) adsManager->HideRectBanner();
  });
}
