#pragma once
// The result screen: pays the level's coins on every opening, shows the completion, game-over,
// loading or extra-reward panel (after an advert break when online), pays the coins again after
// a rewarded video, and opens the next level, the same level again or the menu.
#include <string>

#include "arsenal/weapons_data.h"
#include "gameplay/game_status.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "services/ads_manager.h"
#include "state/game_modes.h"

class InreamentNumber;

class GameCompleteManager : public eng::Component {
  ENG_COMPONENT(GameCompleteManager)
 public:
  // The mode handed to the delayed scene load.
  enum class modeType {
    Campaign = 0,
    AnimHunt = 1,
    Adventure = 2,
    Safari = 3,
    Survival = 4,
    SafariEscape = 5,
    DailyMission = 6,
    DailyMissionMenu = 7
  };

  GameCompleteManager();

  eng::Ref<eng::GameObject> completePanel;
  eng::Ref<eng::GameObject> overPanel;
  eng::Ref<eng::GameObject> loadingPanel;
  eng::Ref<eng::GameObject> gotRewardPanel;  // shown and hidden through its canvas
  eng::Ref<eng::GameObject> adBreak;
  // Which panel to open; the gameplay scene sets it before loading this one.
  static inline GameStatus& state = GameCompleteState::state;
  eng::Ref<AdsManager> adsManager;
  eng::Ref<InreamentNumber> increamentNumber;
  WeaponsData* sniperData = nullptr;  // data assets: live for the whole run
  WeaponsData* otherGunData = nullptr;
  eng::Ref<eng::Text> dinoHuntedPoint;
  eng::Ref<eng::Text> rewardCoinText;
  eng::Ref<eng::Text> overReasonText, overCoinsText;  // GAME OVER: why, and what it paid
  int totalDinos = 0;
  int totalCoins = 0;
  bool tutorialLevel = false;  // the guided first level: this screen leaves the banner alone
  eng::Ref<eng::GameObject> HomeBtn;
  eng::Ref<eng::GameObject> NextBtn;

  void OnCreate() override;
  void OnEnable() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // ---- panels
  void AdBreak();
  eng::Routine FewSeconds(float time_T);
  void OpenPanel(GameStatus status);
  void HidePanels();
  void GameComplete();
  void GameOver();
  static const char* ReasonText(GameOverReason reason);
  void Show_AnalyticsEvent(const std::string& eventName);

  // ---- buttons
  void Next();
  void Restart();
  void MainMenu();
  void PlayRewarded();
  void RewardLevelComplete();
  void Closed_Got_Rewarded();

  // ---- level openers: the loading panel, then the level's scene after 2.5 s
  void OpenLevelCampaign(int levelNo);
  void OpenLevelAdventure(int levelNo);
  void OpenLevelHunting(int levelNo);
  void OpenLevelSafari(int levelNo);
  void OpenLevelAnimalHunt(int levelNo);
  void OpenLevelSafariEscape(int levelNo);
  void OpenLevelDailyMission(int levelNo);
  void OpenLevelDailyMissionMenu(int levelNo);
  eng::Routine ExtendLoadingFor(modeType mtype, int lvlNo, float t);

  // ---- scene lookups ("Menu" outside a mode's levels)
  std::string Open_Scene(int i) const;
  std::string Open_AnimalHunt_Scene(int i) const;
  std::string Open_Adventure_Scene(int i) const;
  std::string Open_Safari_Scene(int i) const;
  // Also writes the Trophy Hunt level's gun to "Gun": the sniper rifle in use on odd levels,
  // the other gun in use on even ones.
  std::string Open_Hunting_Scene(int i);
  std::string Open_SafariEscape_Scene(int i) const;
  std::string Open_DailyMission_Scene(int i) const;
  std::string Open_DailyMission_SceneMenu(int i) const;

  // ---- advert wrappers
  void ShowAds();
  void ShowBanner();
  void HideBanner();

 private:
  void OpenLevel(Mode mode, int levelNo);
  void OpenInMode(Mode mode, int levelNo);
  std::string SceneOf(modeType mtype, int lvlNo);
  void SetRewardCanvas(bool on);
};
