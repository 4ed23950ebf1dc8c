#include "scenes/menu_scene.h"

#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/art.h"
#include "art/camera_drift.h"
#include "art/gameplay_preview.h"
#include "controls/bindings_page.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/mode_handler.h"
#include "frontend/settings_handler.h"
#include "frontend/store_handler.h"
#include "menu_parts_internal.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/event_system.h"
#include "platform/visual/camera.h"
#include "rewards/free_mission_gate.h"
#include "scenes/arsenal_screens.h"
#include "scenes/bindings_page_ui.h"
#include "scenes/flow_ui.h"
#include "scenes/level_content.h"
#include "scenes/menu_arsenal_link.h"
#include "scenes/reward_panels.h"
#include "scenes/services_scene.h"
#include "scenes/sound_switches.h"
#include "services/analytics_manager.h"
#include "state/delay_scene.h"
#include "state/progress_store.h"

namespace game {

namespace {

using namespace menu_ui;

// ---- rewards: the calendar and the wheel over the menu, the free-mission row on the main page,
// and the main page's daily-reward and spin buttons opening them.
void AddRewards(MenuParts& p, GameObject* controller, PersistableSO* saver) {
  MenuHandler* m = p.menu;
  LevelsHandler* lv = p.levels;
  auto* link = controller->AddComponent<reward_panels::RewardMenuLink>();
  link->setSpinRemaining = [m](int n) { m->spinRemaining = n; };
  link->spinNotiCheck = [m] { m->SpinNotiCheck(); };
  link->checkNewModeAdventure = [m] { m->CheckNewModeAvailable_Adventure(); };
  link->checkAdventureMode = [m] { m->Check_Adventure_Mode(); };
  link->openLoadingMenu = [m] { m->SelectedMenu(Selected_Menu::LoadingMenu); };
  link->openDailyMission = [lv](int level) {
    lv->OpenLevel(Mode::DailyMissionMenu, level);
    FreeMissionGate::Chosen();
  };
  link->checkForDailyMission = [lv] { lv->CheckForLevel(Mode::DailyMissionMenu); };
  reward_panels::Hosts hosts;
  hosts.canvas = p.popups;
  hosts.missionRow = m->mainMenu;
  // The block sits right of the play button, between the title and the row of round buttons.
  hosts.controller = controller;
  hosts.adBreak = m->adBreak;
  hosts.menu = link;
  hosts.levels = link;
  hosts.saver = saver;
  hosts.skinScreen = controller->GetComponent<WeaponCustomizeHandler>();
  hosts.coinTexts = m->coins;
  reward_panels::Built built = reward_panels::Build(p.e, hosts);
  BuildFreeMissionGate(p, controller, built.timeReward, link);
  DailyReward* reward = built.dailyReward;
  // The menu's daily-reward button logs its event; here it also shows the calendar, with the claim
  // control only while today's offer is unclaimed.
  m->mainMenu->transform()
      .Find("btnDailyReward")
      ->gameObject()
      ->GetComponent<eng::Button>()
      ->onClick.AddListener([reward] {
        if (reward->dayy > 0 && store::Get(keys::DayRewardTaken) == 0)
          reward->giveGift(reward->dayy);
        else
          reward->dailyrewardPanel->SetActive(true);
      });
  m->notificationSpin->transform().parent()->gameObject()->GetComponent<eng::Button>()->onClick.AddListener(
      [reward] { reward->openSpinPanel(); });
}

void BuildMenu(eng::Engine& e, bool light) {
  auto* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0, 3, -4};
  cam->transform().localRotation = eng::Euler(8, 0, 0);
  cam->AddComponent<eng::Camera>();
  if (!light) cam->AddComponent<art::CameraDrift>();
  GameObject* environment = BuildBackdrop(e, light);

  // The inventories, loaded from the data folder while the menu is up and saved when it goes.
  auto& arsenal = e.Service<ArsenalAssets>();
  auto* saver = e.CreateObject("PersistableSO")->AddComponent<PersistableSO>();
  arsenal.ConfigureSaver(*saver);

  // The controller object: the state machine and its companions side by side.
  auto* controller = e.CreateObject("menuController");
  auto* click = controller->AddComponent<eng::AudioSource>();
  click->clip = art::FindSound("click");
  click->playOnAwake = false;
  auto* musicObj = e.CreateObject("music");
  auto* music = musicObj->AddComponent<eng::AudioSource>();
  music->clip = art::FindSound("music_loop");
  music->loop = true;
  music->playOnAwake = false;

  auto* canvas = flow_ui::MakeCanvas(e, "Canvas", 0);
  auto* backGround = flow_ui::FullPanel(e, "backGroundImage", canvas, {0.10f, 0.18f, 0.12f, 1});
  auto* backGroundImage = backGround->GetComponent<eng::Image>();
  backGroundImage->SetEnabled(false);
  auto* allPanels = flow_ui::Group(e, "allPanels", canvas, false);
  auto* popupCanvas = flow_ui::MakeCanvas(e, "PopupCanvas", 10);

  MenuParts p{e,
              light,
              controller->AddComponent<MenuHandler>(),
              controller->AddComponent<LevelsHandler>(),
              controller->AddComponent<ModeHandler>(),
              controller->AddComponent<StoreHandler>(),
              controller->AddComponent<SettingsHandler>(),
              arsenal,
              allPanels,
              popupCanvas};

  BuildMainMenu(p);
  BuildLevelUnavailableNotice(p);
  BuildModeMenu(p);
  for (const ModeInfo& info : AllModes()) BuildLevelList(p, info.mode);
  // The gun and skin screens, in the menu's own panels and buttons.
  MenuKit kit{[&](const std::string& name, const std::string& title, int back) {
                return Screen(e, p.menu, name, allPanels, title,
                              back < 0 ? std::nullopt : std::optional<Selected_Menu>(Selected_Menu(back)));
              },
              [&](const std::string& name, GameObject* parent, const std::string& caption, int target,
                  Vec2 anchor, Vec2 offset, Vec2 size) {
                return MenuBtn(e, p.menu, name, parent, caption, Selected_Menu(target), anchor, offset, size);
              },
              [&](const std::string& name, GameObject* parent, const std::string& caption, Vec2 anchor,
                  Vec2 offset, Vec2 size, std::function<void()> onClick) {
                return Btn(e, name, parent, caption, anchor, offset, size, std::move(onClick));
              }};
  ArsenalScreens arsenalScreens = BuildArsenalScreens(e, controller, arsenal, saver, kit, !light);
  controller->AddComponent<MenuArsenalLink>()->menuHandler = p.menu;
  p.weapons = arsenalScreens.weaponsHandler;
  p.menu->weaponSelectionSniper = arsenalScreens.weaponSelectionSniper;
  p.menu->weaponSelectionOther = arsenalScreens.weaponSelectionOther;
  p.menu->customizePanelSniper = arsenalScreens.customizePanelSniper;
  p.menu->customizePanelOtherGun = arsenalScreens.customizePanelOtherGun;
  BuildSettings(p);
  BuildStore(p);
  BuildQuit(p);
  p.menu->loadingMenu = BuildLoadingPanel(e, allPanels);
  BuildPopups(p);
  AddRewards(p, controller, saver);
  BuildBrokenContentNotice(p);
  // Every effect source of the menu follows the sound switch: the click and the rewards' sounds.
  sound_switches::Collect(e, *p.settings, music);
  // The weapon screens' back controls come from Screen, which marks them for a gamepad's B.

  // Covers the screen until the intro has set the panels up.
  auto* fadeScreen = flow_ui::FullPanel(e, "fadeScreen", canvas, eng::colors::kBlack);
  auto* intro = e.CreateObject("delayScene")->AddComponent<DelayScene>();
  intro->allPanels = allPanels;
  intro->fadeScreen = fadeScreen;
  intro->environment = environment;
  intro->backGroundImage = backGroundImage;
  p.menu->delayScene = intro;
  // "ent_mainMenu" as the menu starts; the Adventure card's event waits for its lock to go.
  PlaceMenuAnalytics(e, p.adventureLock);
  EnsureDisplaySettings(e);
  if (auto* card = p.modes->adventureMode.get())
    card->GetComponent<eng::Button>()->onClick.AddListener(
        [events = eng::Ref<AnalyticsEvents>(e.FindObjectOfType<AnalyticsEvents>())] {
          if (events) events->EventCheckIfUnlocked("Btn_Adventure");
        });

  eng::SpriteSizes::Set("dot_small", {24, 24});
  eng::SpriteSizes::Set("dot_large", {44, 44});
  e.Service<eng::EventSystem>();
}

}  // namespace

// The prefix for the level buttons' object names, to which BuildLevelList adds a zero-based index:
// Campaign level 1 is campaignLevels_0. The last return only serves a value outside the listed
// modes.
const char* LevelListName(Mode mode) {
  switch (mode) {
    case Mode::Campaign:
      return "campaignLevels";
    case Mode::Adventure:
      return "adventureLevels";
    case Mode::TrophyHunt:
      return "trophyHuntLevels";
    case Mode::Safari:
      return "safariLevels";
    case Mode::AnimalHunt:
      return "animalHuntLevels";
    case Mode::SafariEscape:
      return "safariEscapeLevels";
    case Mode::DailyMission:
      return "DailyMissionLevels";
    case Mode::DailyMissionMenu:
      return "DailyMissionLevelsMenu";
  }
  return "levels";
}

// The two entry points differ only in the light flag, so a change in BuildMenu reaches both menus
// unless it is guarded by that flag.
void BuildMenuScene(eng::Engine& engine) { BuildMenu(engine, false); }
void BuildMenu1GBScene(eng::Engine& engine) { BuildMenu(engine, true); }

}  // namespace game
