#include "scenes/menu_scene.h"

#include <memory>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_system.h"
#include "platform/core/errors.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"
#include "scenes/flow_ui.h"
#include "scenes/reward_panels.h"
#include "services/analytics.h"
#include "state/delay_scene.h"
#include "state/loading_gameplay.h"
#include "state/progress_store.h"
#include "state/scene_flow.h"

namespace game {

namespace {

using eng::Vec2;
using eng::Vec3;

// Slider units per second: the loading bar is full enough after 0.95 / 0.5 = 1.9 s.
constexpr float kLoadTime = 0.5f;

const char* RowTitle(Mode m) {
  switch (m) {
    case Mode::Campaign:
      return "Campaign";
    case Mode::Adventure:
      return "Adventure";
    case Mode::TrophyHunt:
      return "Trophy Hunt";
    case Mode::Safari:
      return "Safari";
    case Mode::AnimalHunt:
      return "Animal Hunt";
    case Mode::SafariEscape:
      return "Safari Escape";
    case Mode::DailyMission:
      return "Daily Mission";
    case Mode::DailyMissionMenu:
      return "Free Mission";
  }
  return "";
}

// The animated backdrop behind the main page: a grazing-ground with a standing tyrannosaur.
eng::GameObject* BuildBackdrop(eng::Engine& e, bool light) {
  auto* env = e.CreateObject("environment");
  if (light) return env;  // low-memory devices use the flat backdrop image instead
  auto* ground = e.CreateObject("Ground", env);
  ground->transform().localScale = {80, 0.2f, 80};
  ground->AddComponent<eng::ModelRenderer>()->color = {0.28f, 0.45f, 0.2f, 1};
  auto* rex = e.CreateObject("Tyrannosaurus_Rex", env);
  rex->transform().localPosition = {2, 0.1f, 14};
  rex->transform().localRotation = eng::Euler(0, 200, 0);
  rex->AddComponent<eng::ModelRenderer>()->model = "Tyrannosaurus_Rex";
  auto* anim = rex->AddComponent<eng::Animation>();
  anim->AddClip({"idle", 3, 1, true});
  anim->clip = "idle";
  for (int k = 0; k < 6; ++k) {
    auto* tree = e.CreateObject("Tree_" + std::to_string(k), env);
    tree->transform().localPosition = {-18.0f + 7.0f * float(k), 0.1f, 26.0f + float(k % 2) * 5};
    tree->AddComponent<eng::ModelRenderer>()->model = "pine";
  }
  return env;
}

// The loading panel: a caption and a bar filled by loadingGamePlay.
eng::GameObject* BuildLoadingPanel(eng::Engine& e, eng::GameObject* parent) {
  auto* panel = flow_ui::FullPanel(e, "loadingMenu", parent, {0.02f, 0.04f, 0.03f, 0.96f}, false);
  flow_ui::Label(e, "LoadingText", panel, "Loading...", 64, {0.5f, 0.5f}, {0, 80}, {800, 100});
  auto* sliderObj = e.CreateObject("loadSlider", panel);
  eng::RectOf(sliderObj).Place({0.5f, 0.5f}, {0, -40}, {1000, 40});
  sliderObj->AddComponent<eng::Image>()->color = {0.2f, 0.2f, 0.2f, 1};
  auto* fill = e.CreateObject("Fill", sliderObj);
  eng::RectOf(fill).Stretch();
  fill->AddComponent<eng::Image>()->color = flow_ui::kButtonColor;
  auto* slider = sliderObj->AddComponent<eng::Slider>();
  slider->interactable = false;  // a progress bar, not a control
  slider->fillRect = &eng::RectOf(fill);
  auto* loader = panel->AddComponent<loadingGamePlay>();
  loader->loadSlider = slider;
  loader->loadTime = kLoadTime;
  return panel;
}

// ---- rewards: the calendar, the wheel and the free mission over the level list, with the
// daily-reward and spin buttons on its page.
void AddRewards(eng::Engine& e, eng::GameObject* canvas, eng::GameObject* page, PlainLevelList* levels,
                PersistableSO* saver) {
  auto* controller = e.CreateObject("menuController");
  auto* link = controller->AddComponent<reward_panels::RewardMenuLink>();
  auto* spin = flow_ui::MakeButton(e, "btnSpin", page, "SPIN", {0, 1}, {300, -40}, {200, 80}, nullptr);
  auto* badge = e.CreateObject("notificationSpin", spin->gameObject());
  eng::RectOf(badge).Place({1, 1}, {14, 14}, {40, 40});
  auto* dot = badge->AddComponent<eng::Image>();
  dot->sprite = "disc";
  dot->color = {0.9f, 0.15f, 0.1f, 1};
  auto spins = std::make_shared<int>(0);
  link->setSpinRemaining = [spins](int n) { *spins = n; };
  link->spinNotiCheck = [spins, badge = eng::Ref<eng::GameObject>(badge)] { badge->SetActive(*spins > 0); };
  link->checkNewModeAdventure = [levels] { levels->RefreshLevelStatus(); };
  link->checkAdventureMode = [levels] { levels->RefreshLevelStatus(); };
  link->openLoadingMenu = [levels] {
    levels->levelSelection->SetActive(false);
    levels->loadingMenu->SetActive(true);
  };
  link->openDailyMission = [levels](int level) { levels->OpenLevel(Mode::DailyMissionMenu, level); };
  link->checkForDailyMission = [levels] {
    if (store::Get(keys::LevelDailyMissionMenu) == 0) levels->OpenLevel(Mode::DailyMissionMenu, 1);
  };
  reward_panels::Hosts hosts;
  hosts.canvas = canvas;
  hosts.missionRow = page;
  hosts.controller = controller;
  hosts.menu = link;
  hosts.levels = link;
  hosts.saver = saver;
  hosts.coinTexts = {levels->coins};
  auto built = reward_panels::Build(e, hosts);
  DailyReward* reward = built.dailyReward;
  flow_ui::MakeButton(e, "btnDailyReward", page, "DAILY", {0, 1}, {80, -40}, {200, 80}, [reward] {
    services::Show_AnalyticsEvent("Daily_Reward_Btn");
    // Shows the calendar; the claim control only while today's offer is unclaimed.
    if (reward->dayy > 0 && store::Get(keys::DayRewardTaken) == 0)
      reward->giveGift(reward->dayy);
    else
      reward->dailyrewardPanel->SetActive(true);
  });
  spin->onClick.AddListener([reward] { reward->openSpinPanel(); });
}

void BuildMenu(eng::Engine& e, bool light) {
  auto* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0, 3, -4};
  cam->transform().localRotation = eng::Euler(8, 0, 0);
  cam->AddComponent<eng::Camera>();
  eng::GameObject* environment = BuildBackdrop(e, light);

  // The inventories, loaded from the data folder while the menu is up and saved when it goes.
  auto& arsenal = e.Service<ArsenalAssets>();
  auto* saver = e.CreateObject("PersistableSO")->AddComponent<PersistableSO>();
  arsenal.ConfigureSaver(*saver);

  auto* canvas = flow_ui::MakeCanvas(e, "Canvas", 0);
  auto* backGround = flow_ui::FullPanel(e, "backGroundImage", canvas, {0.10f, 0.18f, 0.12f, 1});
  auto* backGroundImage = backGround->GetComponent<eng::Image>();
  backGroundImage->SetEnabled(false);

  auto* allPanels = flow_ui::Group(e, "allPanels", canvas, false);
  auto* list = flow_ui::FullPanel(e, "levelSelection", allPanels, {0, 0, 0, 0.35f});
  flow_ui::Label(e, "Title", list, "PRIMEVAL SAFARI", 72, {0.5f, 1}, {0, -70}, {1200, 100});
  auto* coins = flow_ui::Label(e, "coins_0", list, "0", 48, {1, 1}, {-60, -60}, {300, 70});
  coins->alignment = eng::TextAnchor::MiddleRight;

  auto* levels = list->AddComponent<PlainLevelList>();
  levels->levelSelection = list;
  levels->coins = coins;
  levels->sniperData = &arsenal.sniperGunsData;
  levels->otherGunData = &arsenal.otherGunsData;

  constexpr float kRowTop = 330, kRowStep = 100, kButton = 46, kGap = 4, kFirstX = 360;
  int r = 0;
  for (const ModeInfo& info : AllModes()) {
    float y = kRowTop - kRowStep * float(r++);
    flow_ui::Label(e, std::string(info.name) + "Title", list, RowTitle(info.mode), 36, {0, 0.5f}, {40, y},
                   {300, 60})
        ->alignment = eng::TextAnchor::MiddleLeft;
    PlainLevelList::Row row{info.mode, {}};
    for (int k = 0; k < info.levelCount; ++k) {
      Mode mode = info.mode;
      int level = k + 1;
      auto* b =
          flow_ui::MakeButton(e, std::string(LevelListName(mode)) + "_" + std::to_string(k), list,
                              std::to_string(level), {0, 0.5f}, {kFirstX + (kButton + kGap) * float(k), y},
                              {kButton, kButton}, [levels, mode, level] { levels->OpenLevel(mode, level); });
      row.buttons.push_back(b);
    }
    levels->rows.push_back(std::move(row));
  }

  levels->loadingMenu = BuildLoadingPanel(e, allPanels);
  AddRewards(e, canvas, list, levels, saver);

  // Covers the screen until the intro has set the panels up.
  auto* fadeScreen = flow_ui::FullPanel(e, "fadeScreen", canvas, eng::colors::kBlack);

  auto* intro = e.CreateObject("delayScene")->AddComponent<DelayScene>();
  intro->allPanels = allPanels;
  intro->fadeScreen = fadeScreen;
  intro->environment = environment;
  intro->backGroundImage = backGroundImage;
}

}  // namespace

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

PlainLevelList::PlainLevelList() {
  Expose("RefreshLevelStatus", [this] { RefreshLevelStatus(); });
}

void PlainLevelList::VisitFields(eng::FieldVisitor& v) {
  v.Visit("rows", rows);
  v.Visit("levelSelection", levelSelection);
  v.Visit("loadingMenu", loadingMenu);
  v.Visit("coins", coins);
}

void PlainLevelList::OnStart() {
  eng::CatchAll([&] {
    engine().time().timeScale = 1;
    MenuFlags::skipToModes = false;  // this menu has no mode page to skip to
    RefreshLevelStatus();
    coins->text = std::to_string(store::Get(keys::Coins, 0));
  });
}

void PlainLevelList::RefreshLevelStatus() {
  for (Row& row : rows) {
    // The free mission is opened by the timed reward, not by progress: its buttons stay open.
    if (row.mode == Mode::DailyMissionMenu) continue;
    const ModeInfo& info = Info(row.mode);
    eng::CatchAll([&] {
      if (!store::Has(info.completedKey)) store::Set(info.completedKey, 1);
      bool modeOpen = ModeOpen(row.mode);
      int unlocked = HighestUnlocked(row.mode, keys::kCompletedFallbackMenu);
      for (std::size_t k = 0; k < row.buttons.size(); ++k)
        row.buttons[k]->interactable = modeOpen && int(k) <= unlocked - 1;
    });
  }
}

void PlainLevelList::OpenLevel(Mode mode, int level) {
  eng::CatchAll([&] {
    WriteModeFlags(mode);
    SetCurrentLevel(mode, level);
    store::Set(keys::Load_Scene, SceneForLevel(mode, level));
    // The gun in use: Trophy Hunt's even levels are close-range hunts with the other gun.
    if (mode == Mode::TrophyHunt && level % 2 == 0)
      store::Set(keys::Gun, eng::Need(otherGunData, "otherGunData").Selected_Gun());
    else
      store::Set(keys::Gun, eng::Need(sniperData, "sniperData").Selected_Gun() + 6);
    levelSelection->SetActive(false);
    loadingMenu->SetActive(true);
  });
}

void BuildMenuScene(eng::Engine& engine) { BuildMenu(engine, false); }
void BuildMenu1GBScene(eng::Engine& engine) { BuildMenu(engine, true); }

}  // namespace game
