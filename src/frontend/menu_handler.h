#pragma once
// The menu scene's state machine: one current state decides which panel is up. Beside the
// panels it owns the chosen mode, the rules by which locked modes open and their one-time
// popups, the first-run flow and its funnel events, the coin displays, the ad break before an
// interstitial, the coin video, the store links and quitting.
#include <array>
#include <vector>

#include "arsenal/weapon_screens.h"
#include "frontend/menu_states.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class DelayScene;
class LevelsHandler;
class ModeHandler;

class MenuHandler : public eng::Component {
  ENG_COMPONENT(MenuHandler)
 public:
  MenuHandler();

  // ---- panels
  eng::Ref<eng::GameObject> mainMenu, modeMenu, settingMenu, quitMenu, loadingMenu, weaponSelectionSniper,
      weaponSelectionOther, customizePanelSniper, customizePanelOtherGun, levelSelectionCompaign,
      levelSelectionAdventure, levelSelectionTrophyHunt, levelSelectionSafari, levelSelectionAnimalHunt,
      levelSelectionSafariEscape, levelSelectionDailyMissions, levelSelectionDailyMissionsMenu, adBreak,
      storeMenu, newModeOpen_Survival, newModeOpen_Adventure, newModeOpen_Safari, newModeOpen_SafariEscape,
      newModeOpen_DailyMission, newModeOpen_DailyMissionMenu, gotCoinReward, alertNotEnoughCoins;
  // ---- companions, found on the own object at scene start
  eng::Ref<WeaponScreens> weaponsHandler;
  eng::Ref<LevelsHandler> levelsHandler;
  eng::Ref<ModeHandler> modeHandler;
  eng::Ref<eng::AudioSource> btnSound;
  eng::Ref<DelayScene> delayScene;
  std::vector<eng::Ref<eng::Text>> coins;
  eng::Ref<eng::GameObject> notificationSpin;
  int spinRemaining = 0;
  static inline bool sessionStarted = false;
  // skipToModes lives in MenuFlags (state/scene_flow.h): the gameplay scene sets it.
  bool MainMenuFlow = false, ModeSlectionFlow = false, WeaponSelectionFlow = false,
       LevelSelectionFlow = false, ShopPanelFlow = false;
  Selected_Menu selectedMenu = Selected_Menu::MainMenu;
  Selected_Mode selected_Mode = Selected_Mode::Nothing;
  eng::Ref<eng::Outline> outlineComp;
  std::vector<eng::Ref<eng::GameObject>> onboardingElements;
  // The scene's own notices (broken content): popups that Esc closes like the others.
  std::vector<eng::Ref<eng::GameObject>> notices;
  eng::Ref<eng::GameObject> otherModes;
  bool onBoarded = false;
  bool lowEndDevice = false;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // ---- operations
  void Choose_Menu();
  void SelectedMenu(Selected_Menu menu);
  void HideAllMenus();
  // Check_<Mode>_Mode and CheckNewModeAvailable_<Mode> for the five lockable modes.
  void Check_Mode(Mode m);
  void CheckNewModeAvailable(Mode m);
  void Check_Survival_Mode() { Check_Mode(Mode::TrophyHunt); }
  void Check_Adventure_Mode() { Check_Mode(Mode::Adventure); }
  void Check_Safari_Mode() { Check_Mode(Mode::Safari); }
  void Check_SafariEscape_Mode() { Check_Mode(Mode::SafariEscape); }
  void Check_DailyMission_Mode() { Check_Mode(Mode::DailyMission); }
  void CheckNewModeAvailable_Adventure() { CheckNewModeAvailable(Mode::Adventure); }
  void Set_Coins();
  void RewardCoins();
  void ShowRewardedAds();
  void ShowAds();
  void ShowMoreAds();
  void ShowExtraAds();
  void LoadInterAd();
  void LoadExtraInterAd();
  eng::Routine AdsBreak();
  eng::Routine ExtraAdsBreak();
  void SpinNotiCheck();
  void ClickOnDailyRewardBtn();
  void Show_AnalyticsEvent(const std::string& eventName);
  void _Quit();
  void TutorialOver() {}
  // The three cross-promotion buttons open this game's page, as RateUs does.
  void OpenCrossPromotion();

  // Esc: closes the topmost popup, else goes back one panel; on the main menu it asks to quit.
  void Back();
  // The popups that show over a panel and close on their own button.
  std::vector<eng::GameObject*> Popups() const;

  // Highlights the stored level of a mode's list (no-op when none is stored or on a low-end
  // device). Returns false when the stored level has no button.
  bool HighlightStoredLevel(Mode m);

 private:
  void FunnelEvent(bool& flag, const char* eventName);
  void RemoveHighlight();
  eng::Ref<eng::GameObject>& LevelPanel(Mode m);
  eng::Ref<eng::GameObject>* PopupPanel(int state);
  eng::Ref<eng::GameObject>* ModeButton(Mode m);
  eng::Ref<eng::GameObject>* ModeNotice(Mode m);
};

ENG_RESET_WITH_ENGINE(MenuHandler, sessionStarted, false);
