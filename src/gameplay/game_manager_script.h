#pragma once
// The controller of a level run: reads the chosen mode and level, equips the chosen gun on the
// sniper or the walking controller, logs the level start, pauses and resumes with their advert
// breaks, and ends the run once, by a win that unlocks the next level or by a loss, handing
// over to the result scene.
#include <string>
#include <vector>

#include "gameplay/game_status.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "services/ads_manager.h"

class LevelManager;

class GameManagerScript : public eng::Component {
  ENG_COMPONENT(GameManagerScript)
 public:
  enum class GameMode {
    Campaign = 0,
    Adventure = 1,
    HuntingMode = 2,
    SafariMode = 3,
    AnimalHunt = 4,
    DailyMission = 5,
    DailyMissionMenu = 6,
    SafariEscape = 7
  };
  enum class Control { sniper = 0, non_sniper = 1 };

  GameManagerScript();

  eng::Ref<eng::GameObject> adBreak;
  eng::Ref<eng::GameObject> PausePanel;
  eng::Ref<eng::GameObject> music;
  // The singleton, set when created. It reads as null once its scene is gone; what the result
  // screen needs of the run that just ended survives in ShowTutorialOfLastRun().
  static inline eng::Ref<GameManagerScript> Instance;
  eng::Ref<eng::GameObject> btnpause, healthBar, timerBar, btnFire, btnRun, btnJoyStick, dinoRemainingPanel;
  eng::Ref<eng::Canvas> tapToFire, tapToRun, dragToMove;
  eng::Ref<eng::GameObject> gameplayCanvas;
  std::vector<eng::Ref<eng::GameObject>> non_SniperControllers;
  eng::Ref<eng::GameObject> Walker_Controller;
  eng::Ref<eng::GameObject> Sniper_Controller;
  int n = 0;
  int i = 0;
  bool once = false;
  bool showTutorial = false;
  bool lowEndDevice = false;
  bool _dragToMove = false;
  bool _tapToRun = false;
  // A page over the level (the controls overlay) has the pause key: its Escape closes it.
  bool pauseKeyTaken = false;
  eng::Ref<LevelManager> levelManager;
  Control playerControl = Control::sniper;
  std::vector<eng::Ref<eng::GameObject>> all_SceneObjects;
  eng::Ref<AdsManager> adsManager;
  eng::Ref<eng::GameObject> lastPetradon;
  std::vector<eng::Ref<eng::GameObject>> clearCutSceneObjs;
  GameMode gameMode = GameMode::Campaign;
  eng::Ref<eng::GameObject> PainUI;
  eng::Ref<eng::GameObject> compMssg;

  bool _lowEndDevice() const { return lowEndDevice; }
  eng::GameObject* _lastPetradon() const { return lastPetradon.get(); }
  void Set_lastPetradon(eng::GameObject* o) { lastPetradon = o; }

  // `showTutorial` of the controller of the run that just ended, after its scene is gone.
  static bool ShowTutorialOfLastRun();

  // ---- hooks
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // ---- gun and controller
  void EquipGun(int gun);
  void Set_Walker_Controller(int selected_Weapon);
  void Set_Sniper_Controller(int selected_Weapon);

  // ---- end of the level run (the first call wins)
  void GameOverFunc(GameOverReason reason = GameOverReason::None);
  void LevelCompleteFunc();
  eng::Routine DisplayMessage(float t);
  eng::Routine DisplayMessageSafariEscape(float t);

  // ---- pause
  void Pause();
  eng::Routine NowPause(float t);
  // The pause panel at once, with no ad break (the app left the foreground).
  void PauseAtOnce();
  // The pause panel is up or on its way (the ad break before it).
  bool Paused() const;
  void Resume();
  void Deactivate_All_SceneObjects();
  void Activate_All_SceneObjects();

  // ---- restart and leaving
  void Restart();
  void LoadExtraInterAd();
  eng::Routine ExtraAdsBreak();
  void ShowExtraAds();
  void MainMenu();
  void RateUs();

  // ---- in-scene level change
  void Next();
  void OpenLevelCampaign(int levelNo);
  void OpenLevelAdventure(int levelNo);
  void OpenLevelHunting(int levelNo);
  void OpenLevelSafari(int levelNo);
  void OpenLevelDailyMission(int levelNo);
  void OpenLevelDailyMissionMenu(int levelNo);
  std::string Open_Scene(int i) const;
  std::string Open_Adventure_Scene(int i) const;
  std::string Open_Hunting_Scene(int i) const;
  std::string Open_DailyMission_Scene(int i) const;
  std::string Open_DailyMissionMenu_Scene(int i) const;

  // ---- heads-up display
  void ShowPainUI();
  void HidePainUI();
  void Enable_Disable_Animation(eng::GameObject* target, bool isEnabled);

  // ---- adverts and analytics
  void ShowAds();
  void ShowBanner();
  void HideBanner();
  void ShowSmartBanner();
  void HideSmartBanner();
  void Show_AnalyticsEvent(const std::string& eventName);

 private:
  void SetMusicMuted(bool muted);
  void OpenInScene(int mode, int levelNo);
  static inline bool lastShowTutorial_ = false;
};

ENG_RESET_WITH_ENGINE(GameManagerScript, Instance);
