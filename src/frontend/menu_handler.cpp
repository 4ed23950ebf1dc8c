/*
 * Drives the menu as a set of states, each with its panel. SelectedMenu shows the panel of a state
 * and does its entry work but hides nothing, so navigation calls HideAllMenus first; Choose_Menu,
 * Check_Mode and Back all follow that order. HideAllMenus reads selectedMenu to decide whether the
 * main menu stays visible underneath, so Choose_Menu and Back set it beforehand. selected_Mode
 * remembers which level list was opened, for the weapon screens, the way back and the auto scroll.
 * The level outline and the scroll request are shared with LevelsHandler.
 */
#include "frontend/menu_handler.h"

#include <algorithm>
#include <string>

#include "arsenal/weapon_screens.h"
#include "frontend/levels_handler.h"
#include "frontend/mode_handler.h"
#include "frontend/open_menu.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "gameplay/video_notice.h"
#include "services/ads_manager.h"
#include "services/analytics.h"
#include "services/network.h"
#include "services/store_links.h"
#include "state/delay_scene.h"
#include "state/menu_modes.h"
#include "state/progress_store.h"
#include "state/scene_flow.h"

// Statics belong to no single menu object, so their values carry over when a new one starts.
// OnStart raises the first after the opening ad and consumes the second when it picks the first
// panel.
ENG_STATIC_FIELDS(MenuHandler) {
  v.Visit("sessionStarted", MenuHandler::sessionStarted);
  v.Visit("skipToModes", MenuFlags::skipToModes);
}

namespace {

using PanelField = eng::Ref<eng::GameObject> MenuHandler::*;

// Level-selection panels, in the order of Mode.
constexpr PanelField kLevelPanels[kModeCount] = {
    &MenuHandler::levelSelectionCompaign,      &MenuHandler::levelSelectionAdventure,
    &MenuHandler::levelSelectionTrophyHunt,    &MenuHandler::levelSelectionSafari,
    &MenuHandler::levelSelectionAnimalHunt,    &MenuHandler::levelSelectionSafariEscape,
    &MenuHandler::levelSelectionDailyMissions, &MenuHandler::levelSelectionDailyMissionsMenu,
};

// Ties a popup state to its panel. PopupPanel searches the table by state for SelectedMenu, and
// Popups walks it to find what Back can close.
struct PopupField {
  Selected_Menu state;
  PanelField panel;
};
constexpr PopupField kPopups[] = {
    {Selected_Menu::NewModeOpen_Survival, &MenuHandler::newModeOpen_Survival},
    {Selected_Menu::NewModeOpen_Adventure, &MenuHandler::newModeOpen_Adventure},
    {Selected_Menu::NewModeOpen_Safari, &MenuHandler::newModeOpen_Safari},
    {Selected_Menu::NewModeOpen_SafariEscape, &MenuHandler::newModeOpen_SafariEscape},
    {Selected_Menu::newModeOpen_DailyMission, &MenuHandler::newModeOpen_DailyMission},
    {Selected_Menu::newModeOpen_DailyMissionMenu, &MenuHandler::newModeOpen_DailyMissionMenu},
};

using ModeField = eng::Ref<eng::GameObject> ModeHandler::*;
// Holds the ModeHandler fields of a mode that can be locked: its button and the notice shown when
// a locked mode is tapped.
struct LockFields {
  Mode mode;
  ModeField button, notice;
};
// Searched by mode, so the order of rows is free, unlike kLevelPanels. Trophy Hunt uses the fields
// named survival. Campaign, Animal Hunt and the free mission have no row, so ModeButton and
// ModeNotice return null for them.
constexpr LockFields kLocks[] = {
    {Mode::Adventure, &ModeHandler::adventureMode, &ModeHandler::notificationAdventureMode},
    {Mode::TrophyHunt, &ModeHandler::survivalMode, &ModeHandler::notificationSurvivalMode},
    {Mode::Safari, &ModeHandler::safariMode, &ModeHandler::notificationSafariMode},
    {Mode::SafariEscape, &ModeHandler::safariEscapeMode, &ModeHandler::notificationSafariEscapeMode},
    {Mode::DailyMission, &ModeHandler::DailyMissionMode, &ModeHandler::notificationDailyMissionMode},
};

// The states whose panel lies over the main menu. HideAllMenus leaves the main menu visible for
// these; for MainMenu itself the answer is false, as SelectedMenu turns that panel on again.
bool ShowsOverMainMenu(Selected_Menu m) {
  switch (m) {
    case Selected_Menu::SettingMenu:
    case Selected_Menu::QuitMenu:
    case Selected_Menu::NewModeOpen_Survival:
    case Selected_Menu::NewModeOpen_Adventure:
    case Selected_Menu::NewModeOpen_Safari:
    case Selected_Menu::NewModeOpen_SafariEscape:
    case Selected_Menu::newModeOpen_DailyMission:
      return true;
    default:
      return false;
  }
}

// Finds the level list a menu state stands for, or null when the state is not a list. SelectedMenu
// and Back rely on the null to tell lists from other panels.
const MenuModeInfo* ListOfState(Selected_Menu menu) {
  for (const MenuModeInfo& mi : MenuModes())
    if (mi.levelSelectionState == int(menu)) return &mi;
  return nullptr;
}

void Activate(eng::Ref<eng::GameObject>& panel, bool on) { panel->SetActive(on); }

}  // namespace

MenuHandler::MenuHandler() {
  ExposeOperation("Choose_Menu", &MenuHandler::Choose_Menu);
  ExposeOperation<int>("SelectedMenu",
                       [this](int m) { eng::CatchAll([&] { SelectedMenu(Selected_Menu(m)); }); });
  ExposeOperation("HideAllMenus", &MenuHandler::HideAllMenus);
  for (const MenuModeInfo& mi : MenuModes()) {
    // Modes without a lockName get neither the tap check nor the new-mode check as an operation.
    if (!mi.lockName) continue;
    Mode m = mi.mode;
    ExposeOperation<>(std::string("Check_") + mi.lockName + "_Mode", [this, m] { Check_Mode(m); });
    ExposeOperation<>(std::string("CheckNewModeAvailable_") + mi.lockName,
                      [this, m] { CheckNewModeAvailable(m); });
  }
  ExposeOperation("Set_Coins", &MenuHandler::Set_Coins);
  ExposeOperation("RewardCoins", &MenuHandler::RewardCoins);
  ExposeOperation("ShowRewardedAds", &MenuHandler::ShowRewardedAds);
  ExposeOperation("ShowAds", &MenuHandler::ShowAds);
  ExposeOperation("ShowMoreAds", &MenuHandler::ShowMoreAds);
  ExposeOperation("ShowExtraAds", &MenuHandler::ShowExtraAds);
  ExposeOperation("LoadInterAd", &MenuHandler::LoadInterAd);
  ExposeOperation("LoadExtraInterAd", &MenuHandler::LoadExtraInterAd);
  // The breaks are coroutines that wait two seconds, so the operation hands them to StartRoutine
  // instead of just calling them.
  ExposeOperation<>("AdsBreak", [this] { StartRoutine(AdsBreak()); });
  ExposeOperation<>("ExtraAdsBreak", [this] { StartRoutine(ExtraAdsBreak()); });
  ExposeOperation("SpinNotiCheck", &MenuHandler::SpinNotiCheck);
  ExposeOperation("ClickOnDailyRewardBtn", &MenuHandler::ClickOnDailyRewardBtn);
  ExposeOperation("Show_AnalyticsEvent", &MenuHandler::Show_AnalyticsEvent);
  ExposeOperation("_Quit", &MenuHandler::_Quit);
  ExposeOperation("TutorialOver", &MenuHandler::TutorialOver);
  ExposeOperation("Back", &MenuHandler::Back);
  ExposeOperation("OpenCrossPromotion", &MenuHandler::OpenCrossPromotion);
  // The ad service pays the coin video by name.
  Expose("RewardCoins", [this] { RewardCoins(); });
}

void MenuHandler::VisitFields(eng::FieldVisitor& v) {
  v.Visit("mainMenu", mainMenu);
  v.Visit("modeMenu", modeMenu);
  v.Visit("settingMenu", settingMenu);
  v.Visit("quitMenu", quitMenu);
  v.Visit("loadingMenu", loadingMenu);
  v.Visit("weaponSelectionSniper", weaponSelectionSniper);
  v.Visit("weaponSelectionOther", weaponSelectionOther);
  v.Visit("customizePanelSniper", customizePanelSniper);
  v.Visit("customizePanelOtherGun", customizePanelOtherGun);
  v.Visit("levelSelectionCompaign", levelSelectionCompaign);
  v.Visit("levelSelectionAdventure", levelSelectionAdventure);
  v.Visit("levelSelectionTrophyHunt", levelSelectionTrophyHunt);
  v.Visit("levelSelectionSafari", levelSelectionSafari);
  v.Visit("levelSelectionAnimalHunt", levelSelectionAnimalHunt);
  v.Visit("levelSelectionSafariEscape", levelSelectionSafariEscape);
  v.Visit("levelSelectionDailyMissions", levelSelectionDailyMissions);
  v.Visit("levelSelectionDailyMissionsMenu", levelSelectionDailyMissionsMenu);
  v.Visit("adBreak", adBreak);
  v.Visit("storeMenu", storeMenu);
  v.Visit("newModeOpen_Survival", newModeOpen_Survival);
  v.Visit("newModeOpen_Adventure", newModeOpen_Adventure);
  v.Visit("newModeOpen_Safari", newModeOpen_Safari);
  v.Visit("newModeOpen_SafariEscape", newModeOpen_SafariEscape);
  v.Visit("newModeOpen_DailyMission", newModeOpen_DailyMission);
  v.Visit("newModeOpen_DailyMissionMenu", newModeOpen_DailyMissionMenu);
  v.Visit("gotCoinReward", gotCoinReward);
  v.Visit("alertNotEnoughCoins", alertNotEnoughCoins);
  v.Visit("levelsHandler", levelsHandler);
  v.Visit("modeHandler", modeHandler);
  v.Visit("btnSound", btnSound);
  v.Visit("delayScene", delayScene);
  v.Visit("coins", coins);
  v.Visit("notificationSpin", notificationSpin);
  v.Visit("spinRemaining", spinRemaining);
  v.Visit("MainMenuFlow", MainMenuFlow);
  v.Visit("ModeSlectionFlow", ModeSlectionFlow);
  v.Visit("WeaponSelectionFlow", WeaponSelectionFlow);
  v.Visit("LevelSelectionFlow", LevelSelectionFlow);
  v.Visit("ShopPanelFlow", ShopPanelFlow);
  v.Visit("selectedMenu", selectedMenu);
  v.Visit("selected_Mode", selected_Mode);
  v.Visit("outlineComp", outlineComp);
  v.Visit("onboardingElements", onboardingElements);
  v.Visit("notices", notices);
  v.Visit("otherModes", otherModes);
  v.Visit("onBoarded", onBoarded);
  v.Visit("lowEndDevice", lowEndDevice);
}

// The mode is used directly as the index into kLevelPanels, whose order must therefore match the
// enum.
eng::Ref<eng::GameObject>& MenuHandler::LevelPanel(Mode m) { return this->*kLevelPanels[int(m)]; }

// Returns a pointer to the field, so that null can mean the state has no popup; the reference
// behind the pointer may still be empty.
eng::Ref<eng::GameObject>* MenuHandler::PopupPanel(int state) {
  for (auto& p : kPopups)
    if (int(p.state) == state) return &(this->*p.panel);
  return nullptr;
}

eng::Ref<eng::GameObject>* MenuHandler::ModeButton(Mode m) {
  for (auto& l : kLocks)
    if (l.mode == m) return &(eng::Need(modeHandler.get(), "modeHandler").*l.button);
  return nullptr;
}

eng::Ref<eng::GameObject>* MenuHandler::ModeNotice(Mode m) {
  for (auto& l : kLocks)
    if (l.mode == m) return &(eng::Need(modeHandler.get(), "modeHandler").*l.notice);
  return nullptr;
}

// Two separately caught blocks: the first wires the handlers and shows the opening panel, the
// second deals with the first run and the new modes. A failure in the first does not keep the
// second from running.
void MenuHandler::OnStart() {
  eng::CatchAll([&] {
    // A time scale changed by an earlier scene would otherwise carry over into the menu.
    engine().time().timeScale = 1;
    if (!sessionStarted) {
      ShowMoreAds();  // one interstitial at the first menu of an app run
      sessionStarted = true;
    }
    if (store::Get(keys::LowEndDevice, 0) != 1) eng::Cursor::SetLockState(eng::CursorLockMode::None);
    engine().Service<eng::EventSystem>().keyboardNavigation = true;  // Tab, arrows and Return
    // The handlers must be found before SelectedMenu is called below, since the panels it opens
    // may use them.
    weaponsHandler = gameObject()->GetComponent<WeaponScreens>();
    levelsHandler = gameObject()->GetComponent<LevelsHandler>();
    modeHandler = gameObject()->GetComponent<ModeHandler>();
    btnSound = gameObject()->GetComponent<eng::AudioSource>();
    Set_Coins();
    if (MenuFlags::skipToModes) {
      selectedMenu = Selected_Menu::ModeMenu;
      // Reset at once, so the request to open on the mode menu holds for one start only.
      MenuFlags::skipToModes = false;
    } else {
      selectedMenu = Selected_Menu::MainMenu;
    }
    SelectedMenu(selectedMenu);
  });
  eng::CatchAll([&] {
    lowEndDevice = store::Get(keys::LowEndDevice, 0) == 1;
    if (store::Get(keys::OnBoarded, 0) == 1) {
      // The member is raised from the store; if it is already true while the store says otherwise,
      // the first-run branch is skipped too and the mode checks go ahead.
      onBoarded = true;
    } else if (!onBoarded) {
      // On a low-end device a first run gets neither the onboarding elements nor the mode checks.
      if (lowEndDevice) return;
      for (auto& o : onboardingElements) o->SetActive(true);
      otherModes->SetActive(false);
      return;  // no mode checks during the first-run flow
    }
    for (Mode m : kNewModeCheckOrder) {
      // Showing a popup hides nothing, so several modes that opened together put up several
      // popups, and Back closes them one per press.
      CheckNewModeAvailable(m);
      if (lowEndDevice) break;  // a low-end device tests Trophy Hunt only
    }
  });
}

void MenuHandler::OnUpdate() {
  eng::CatchAll([&] {
    if (eng::Input::GetKeyDown(eng::Key::Escape)) Back();
  });
}

// Reports a step of the first-session funnel at most once per flag, and not at all once the stored
// OneTimeMainMenuFlow is 1. The flag is raised before sending. Panels that pass the same flag
// share one report: whichever level list opens first sends Level_Selection, and the two weapon
// screens share theirs in the same way.
void MenuHandler::FunnelEvent(bool& flag, const char* eventName) {
  if (store::Get(keys::OneTimeMainMenuFlow, 0) == 1 || flag) return;
  flag = true;
  Show_AnalyticsEvent(eventName);
}

// Clearing the pointer matters as much as the destruction: LevelsHandler::OpenLevel also destroys
// whatever outlineComp points to.
void MenuHandler::RemoveHighlight() {
  if (outlineComp) engine().Destroy(outlineComp.get());
  outlineComp = nullptr;
}

// Outlines the stored level when its list opens and asks for a scroll to it. False means the
// stored level has no button, such as level 12 in a list of 10. True also covers the cases where
// no outline is wanted: no stored level, or a low-end device.
bool MenuHandler::HighlightStoredLevel(Mode m) {
  int key = CurrentLevel(m, keys::kLevelFallbackMenu);
  if (key == 0 || store::Get(keys::LowEndDevice, 0) == 1) return true;
  auto& list = levelsHandler->Levels(m);
  // A stored level without a button (a shorter list, an edited store) gets no outline; the
  // list still opens rather than leaving an empty screen.
  if (key < 1 || key > int(list.size())) return false;
  RemoveHighlight();
  auto* outline = list[std::size_t(key - 1)]->AddComponent<eng::Outline>();
  outline->effectColor = {0, 1, 0, 1};
  outline->effectDistance = {5, -5};
  outlineComp = outline;
  // Only a request: the scroll runs in LevelsHandler::OnUpdate, by which time SelectedMenu has set
  // selected_Mode, which the scroll reads to find the list.
  levelsHandler->autoScroll = true;
  return true;
}

// Shows the panel for a state and runs its entry steps. States with steps of their own have a
// case; popups and level lists are found by table in the default branch. A state in neither table
// shows nothing and just plays the sound.
void MenuHandler::SelectedMenu(Selected_Menu menu) {
  switch (menu) {
    case Selected_Menu::MainMenu:
      if (delayScene) delayScene->Activate_Environment(true);
      Activate(mainMenu, true);
      FunnelEvent(MainMenuFlow, "Main_Menu");
      break;
    case Selected_Menu::ModeMenu:
      Activate(modeMenu, true);
      // The outline belongs to a list that is no longer on screen; opening a list again adds a new
      // one.
      RemoveHighlight();
      if (delayScene) delayScene->Activate_Environment(false);
      // No mode is chosen from here until a level list opens and sets it again.
      selected_Mode = Selected_Mode::Nothing;
      FunnelEvent(ModeSlectionFlow, "Mode_Selection");
      break;
    case Selected_Menu::SettingMenu:
      Activate(settingMenu, true);
      break;
    case Selected_Menu::QuitMenu:
      Activate(quitMenu, true);
      // The ad break runs over the quit panel and is left out when offline.
      if (services::InternetReachable()) StartRoutine(AdsBreak());
      break;
    case Selected_Menu::LoadingMenu:
      Activate(loadingMenu, true);
      break;
    case Selected_Menu::WeaponSelectionSniper:
    case Selected_Menu::WeaponSelectionOther: {
      bool sniper = menu == Selected_Menu::WeaponSelectionSniper;
      Activate(sniper ? weaponSelectionSniper : weaponSelectionOther, true);
      RemoveHighlight();
      WeaponScreens& w = eng::Need(weaponsHandler.get(), "weaponsHandler");
      if (sniper)
        w.Sniper_Gun_Status();
      else
        w.Other_Guns_Status();
      // Safari hands the jeep's gun: the screen says so rather than let a choice go unused.
      auto mode = ModeOfSelected(selected_Mode);
      // Both screens are updated, not just the one being opened, so their notes agree. A missing
      // screen or one without this child is skipped, and with no chosen mode the note is hidden.
      for (auto* screen : {weaponSelectionSniper.get(), weaponSelectionOther.get()})
        if (eng::Transform* note = screen ? screen->transform().Find("ownGunNote") : nullptr)
          note->gameObject()->SetActive(mode && HandsItsOwnGun(*mode));
      // Comes after the mode is known, since the back buttons lead to the list of that mode.
      w.Set_BackBtn_Status(int(selected_Mode));
      FunnelEvent(WeaponSelectionFlow, "Weapon_Selection");
      break;
    }
    case Selected_Menu::StoreMenu:
      Activate(storeMenu, true);
      FunnelEvent(ShopPanelFlow, "Shop_Panel");
      break;
    case Selected_Menu::RateUs:
      // This state has no panel of its own: the main menu comes back and the store page opens on
      // top of it when there is a connection.
      Activate(mainMenu, true);
      if (services::InternetReachable()) eng::Device::OpenURL(services::kGameStorePage);
      break;
    case Selected_Menu::MoreGames:
      Activate(mainMenu, true);
      eng::Device::OpenURL(services::kDeveloperStorePage);
      break;
    case Selected_Menu::CustomizePanelSniper:
      Activate(customizePanelSniper, true);
      break;
    case Selected_Menu::CustomizePanelOtherGun:
      Activate(customizePanelOtherGun, true);
      break;
    default:
      if (auto* popup = PopupPanel(int(menu))) {
        Activate(*popup, true);
        // Recorded here as well, because the SelectedMenu operation can be called without setting
        // it, and HideAllMenus reads it to decide about the main menu.
        selectedMenu = menu;
      } else if (const MenuModeInfo* list = ListOfState(menu)) {
        Mode m = list->mode;
        // Campaign asks for the scroll even when HighlightStoredLevel returns early, as it does on
        // a low-end device.
        if (m == Mode::Campaign) levelsHandler->autoScroll = true;
        if (m != Mode::DailyMissionMenu) HighlightStoredLevel(m);
        Activate(LevelPanel(m), true);
        // The automatic pick applies to modes flagged for it, and just until the player is
        // onboarded; afterwards the stored level stands.
        bool pickFirst = list->firstRunPick && !onBoarded;
        // The first run picks the mode's next open level: level 1 until one is won.
        int first = std::clamp(store::Get(Info(m).completedKey, 1), 1, Info(m).levelCount);
        if (m == Mode::SafariEscape && pickFirst) levelsHandler->OpenLevel(m, first);
        // From here on Back on a weapon screen returns to this list, and the auto scroll knows
        // which list to move.
        selected_Mode = SelectedModeOf(m);
        if (m != Mode::SafariEscape && pickFirst) levelsHandler->OpenLevel(m, first);
        FunnelEvent(LevelSelectionFlow, "Level_Selection");
      }
      break;
  }
  if (btnSound) btnSound->Play();
}

void MenuHandler::HideAllMenus() {
  eng::CatchAll([&] {
    // The main menu is set rather than hidden: settings, the quit question and most new-mode
    // popups keep it visible behind them. This reads selectedMenu, so a caller that changes state
    // must assign it first.
    Activate(mainMenu, ShowsOverMainMenu(selectedMenu));
    for (PanelField p :
         {&MenuHandler::modeMenu, &MenuHandler::settingMenu, &MenuHandler::quitMenu,
          &MenuHandler::loadingMenu, &MenuHandler::weaponSelectionSniper, &MenuHandler::weaponSelectionOther})
      Activate(this->*p, false);
    for (PanelField p : kLevelPanels) Activate(this->*p, false);
    for (PanelField p :
         {&MenuHandler::customizePanelSniper, &MenuHandler::customizePanelOtherGun, &MenuHandler::storeMenu,
          &MenuHandler::newModeOpen_Survival, &MenuHandler::newModeOpen_Adventure,
          &MenuHandler::newModeOpen_Safari, &MenuHandler::newModeOpen_SafariEscape})
      Activate(this->*p, false);
    eng::Log::Debug("Hide All Menus");
  });
}

// One handler serves the navigation buttons: the target is read from the OpenMenu component of the
// object the event system has selected. With nothing selected, or an object without that
// component, selectedMenu keeps its value and the same panel is shown again.
void MenuHandler::Choose_Menu() {
  eng::CatchAll([&] {
    if (levelsHandler && levelsHandler->mouseDown) return;  // a scroll arrow is held
    eng::GameObject* selected = engine().Service<eng::EventSystem>().currentSelectedGameObject();
    if (selected)
      if (auto* open = selected->GetComponent<OpenMenu>()) selectedMenu = open->openMenu;
    HideAllMenus();
    SelectedMenu(selectedMenu);
  });
}

// A tap on a mode button. An open mode leads to its level list; a locked one leaves the current
// panel up and shows the mode's notice over it.
void MenuHandler::Check_Mode(Mode m) {
  eng::CatchAll([&] {
    if (ModeOpen(m)) {
      HideAllMenus();
      SelectedMenu(Selected_Menu(MenuInfo(m).levelSelectionState));
    } else {
      eng::Need(ModeNotice(m), "notice")->SetActive(true);
    }
  });
}

// Announces a mode the first time the menu finds it open. A mode that is still closed returns
// before anything changes, so its button keeps its present colour.
void MenuHandler::CheckNewModeAvailable(Mode m) {
  eng::CatchAll([&] {
    if (!ModeOpen(m)) return;
    eng::GameObject& button = *eng::Need(ModeButton(m), "mode button");
    eng::Need(button.GetComponent<eng::Image>(), "mode image").color = eng::colors::kWhite;
    const MenuModeInfo& mi = MenuInfo(m);
    // Checked after the tint, so an open mode's button turns white at every check while its popup
    // appears once.
    if (store::Get(mi.newModeKey, 0) == 1) return;
    selectedMenu = Selected_Menu(mi.popupState);
    SelectedMenu(selectedMenu);
    // Written after the popup is shown: if showing it throws, the key stays unset and the
    // announcement comes again at a later check.
    store::Set(mi.newModeKey, 1);
  });
}

// The labels do not follow the store by themselves, so code that changes the balance has to call
// this afterwards, as RewardCoins does.
void MenuHandler::Set_Coins() {
  eng::CatchAll([&] {
    std::string balance = std::to_string(store::Get(keys::Coins, 0));
    for (auto& t : coins) t->text = balance;
  });
}

void MenuHandler::RewardCoins() {
  eng::CatchAll([&] {
    // Paid before Set_Coins reads the balance back, so the labels show the new sum: 450 coins
    // become 750.
    store::Add(keys::Coins, 300);
    Activate(gotCoinReward, true);
    Set_Coins();
  });
}

void MenuHandler::ShowRewardedAds() {
  eng::CatchAll([&] {
    // Offline or with no video loaded yet the tap says so rather than do nothing.
    video_notice::ReadyOrSay(engine(), AdsManager::Instance.get());
    // The notice above does not end the operation, so the connection is tested again before a
    // video is requested.
    if (services::InternetReachable())
      AdsManager::Instance->ShowRewardedVideoAny(RewardType::Store_Coin_Reward);
  });
}

void MenuHandler::ShowAds() {
  eng::CatchAll([&] {
    if (services::InternetReachable()) AdsManager::Instance->ShowInterstitialAny();
  });
}

void MenuHandler::ShowMoreAds() { ShowAds(); }

// Unlike ShowAds, this asks for the ad without testing the connection. LoadExtraInterAd makes that
// test before the break starts.
void MenuHandler::ShowExtraAds() {
  eng::CatchAll([&] { AdsManager::Instance->ShowInterstitialAny(); });
}

void MenuHandler::LoadInterAd() {
  eng::CatchAll([&] {
    if (services::InternetReachable()) StartRoutine(AdsBreak());
  });
}

void MenuHandler::LoadExtraInterAd() {
  eng::CatchAll([&] {
    if (services::InternetReachable()) StartRoutine(ExtraAdsBreak());
  });
}

// Raises the curtain for two seconds before asking for the ad. While it is up, Back does nothing.
// ShowMoreAds tests the connection again after the wait and catches its own failures, so the
// curtain comes down even if no ad was shown.
eng::Routine MenuHandler::AdsBreak() {
  adBreak->SetActive(true);
  co_await eng::WaitSeconds{2};
  ShowMoreAds();
  adBreak->SetActive(false);
}

eng::Routine MenuHandler::ExtraAdsBreak() {
  adBreak->SetActive(true);
  co_await eng::WaitSeconds{2};
  ShowExtraAds();
  adBreak->SetActive(false);
}

void MenuHandler::SpinNotiCheck() {
  // On a low-end device the badge is not touched in either direction. The flag is read from the
  // store in OnStart, so this check counts on that having run.
  if (!lowEndDevice) notificationSpin->SetActive(spinRemaining > 0);
}

void MenuHandler::ClickOnDailyRewardBtn() { Show_AnalyticsEvent("Daily_Reward_Btn"); }

void MenuHandler::Show_AnalyticsEvent(const std::string& eventName) {
  services::Show_AnalyticsEvent(eventName);
}

void MenuHandler::_Quit() { eng::Device::Quit(); }

void MenuHandler::OpenCrossPromotion() {
  eng::CatchAll([&] {
    if (services::InternetReachable()) eng::Device::OpenURL(services::kGameStorePage);
  });
}

// Collects the closable popups in the order Back tries them: new-mode popups, coin messages,
// notices, then the lock notices of the modes. Empty references are left out, but hidden popups
// are included, so the caller must test whether each is on screen.
std::vector<eng::GameObject*> MenuHandler::Popups() const {
  std::vector<eng::GameObject*> out;
  for (auto& p : kPopups)
    if (auto* o = (this->*p.panel).get()) out.push_back(o);
  for (const eng::Ref<eng::GameObject>* r : {&gotCoinReward, &alertNotEnoughCoins})
    if (r->get()) out.push_back(r->get());
  for (const auto& n : notices)
    if (n) out.push_back(n.get());
  if (modeHandler)
    for (auto& l : kLocks)
      if (auto* o = (modeHandler.get()->*l.notice).get()) out.push_back(o);
  return out;
}

// One press undoes one thing. An open popup is closed and the panel under it stays; without a
// popup, the panel on screen is found and its parent opened. The parent comes from the switch
// below, not from a history of visited panels.
void MenuHandler::Back() {
  eng::CatchAll([&] {
    if (adBreak && adBreak->activeInHierarchy()) return;  // the curtain is up: wait for it
    for (eng::GameObject* p : Popups())
      if (p->activeInHierarchy()) {
        p->SetActive(false);
        if (btnSound) btnSound->Play();
        return;
      }
    // The panel on screen, not selectedMenu: the mode buttons open their lists without it.
    Selected_Menu now = Selected_Menu::MainMenu;
    auto shown = [](const eng::Ref<eng::GameObject>& p) { return p && p->activeInHierarchy(); };
    // The first panel found on screen wins. The main menu is not listed because it can be visible
    // beneath settings or the quit question; it is the fallback when nothing else is found.
    const std::pair<PanelField, Selected_Menu> panels[] = {
        {&MenuHandler::loadingMenu, Selected_Menu::LoadingMenu},
        {&MenuHandler::customizePanelSniper, Selected_Menu::CustomizePanelSniper},
        {&MenuHandler::customizePanelOtherGun, Selected_Menu::CustomizePanelOtherGun},
        {&MenuHandler::weaponSelectionSniper, Selected_Menu::WeaponSelectionSniper},
        {&MenuHandler::weaponSelectionOther, Selected_Menu::WeaponSelectionOther},
        {&MenuHandler::storeMenu, Selected_Menu::StoreMenu},
        {&MenuHandler::settingMenu, Selected_Menu::SettingMenu},
        {&MenuHandler::quitMenu, Selected_Menu::QuitMenu},
        {&MenuHandler::modeMenu, Selected_Menu::ModeMenu},
    };
    bool found = false;
    for (auto& [field, state] : panels)
      if (shown(this->*field)) {
        now = state;
        found = true;
        break;
      }
    for (const MenuModeInfo& mi : MenuModes())
      if (!found && shown(LevelPanel(mi.mode))) {
        now = Selected_Menu(mi.levelSelectionState);
        found = true;
      }
    Selected_Menu to;
    switch (now) {
      case Selected_Menu::MainMenu:
      case Selected_Menu::RateUs:
      case Selected_Menu::MoreGames:
        to = Selected_Menu::QuitMenu;
        break;
      case Selected_Menu::LoadingMenu:
        return;  // the level is on its way
      case Selected_Menu::WeaponSelectionSniper:
      case Selected_Menu::WeaponSelectionOther: {
        // Coming from the Safari list, Back returns to the Safari list; with no mode chosen it
        // goes to the mode menu.
        auto mode = ModeOfSelected(selected_Mode);
        to = mode ? Selected_Menu(MenuInfo(*mode).levelSelectionState) : Selected_Menu::ModeMenu;
        break;
      }
      case Selected_Menu::CustomizePanelSniper:
        to = Selected_Menu::WeaponSelectionSniper;
        break;
      case Selected_Menu::CustomizePanelOtherGun:
        to = Selected_Menu::WeaponSelectionOther;
        break;
      default:
        // Level lists go up to the mode menu. The mode menu, store and settings return to the main
        // menu, and so does the quit question, so a second press there cancels it.
        to = ListOfState(now) ? Selected_Menu::ModeMenu : Selected_Menu::MainMenu;
        break;
    }
    // Assigned before HideAllMenus, which needs the new state: on the way to the quit question it
    // must keep the main menu visible.
    selectedMenu = to;
    HideAllMenus();
    SelectedMenu(to);
  });
}
