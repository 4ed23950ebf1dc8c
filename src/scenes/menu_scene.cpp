#include "scenes/menu_scene.h"

#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/art.h"
#include "art/camera_drift.h"
#include "art/gameplay_preview.h"
#include "controls/bindings_page.h"
#include "frontend/gun_screen_memory.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/mode_handler.h"
#include "frontend/open_menu.h"
#include "frontend/player_settings_panel.h"
#include "frontend/pointer_wording.h"
#include "frontend/scroll_snap_rect2.h"
#include "frontend/settings_handler.h"
#include "frontend/store_gun_cards.h"
#include "frontend/store_handler.h"
#include "frontend/store_tab_highlight.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/event_system.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"
#include "scenes/arsenal_screens.h"
#include "scenes/bindings_page_ui.h"
#include "scenes/display_page_ui.h"
#include "scenes/content_check.h"
#include "scenes/flow_ui.h"
#include "scenes/hud_layout.h"
#include "scenes/level_content.h"
#include "scenes/menu_arsenal_link.h"
#include "scenes/menu_icons.h"
#include "scenes/reward_panels.h"
#include "scenes/services_scene.h"
#include "scenes/sound_switches.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "state/delay_scene.h"
#include "state/loading_gameplay.h"
#include "state/menu_modes.h"
#include "state/progress_store.h"

namespace game {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Vec2;
using menu_icons::Icon;

// ---- palette: dusk over the jungle, amber for what the player presses
constexpr Color kShade{0.02f, 0.05f, 0.04f, 0.80f};   // behind popups
constexpr Color kPanel{0.07f, 0.12f, 0.09f, 0.96f};   // dialogs and cards
constexpr Color kPanelLight{0.12f, 0.19f, 0.14f, 1};  // rows and list backs
constexpr Color kHeader{0.04f, 0.08f, 0.06f, 0.92f};  // title bars
constexpr Color kAmber{0.96f, 0.69f, 0.20f, 1};       // main buttons
constexpr Color kAmberDark{0.25f, 0.16f, 0.03f, 1};   // text on amber
constexpr Color kCream{0.98f, 0.95f, 0.86f, 1};       // text
constexpr Color kMuted{0.70f, 0.76f, 0.68f, 1};       // secondary text
constexpr Color kLocked{0.40f, 0.42f, 0.40f, 1};      // a locked mode's card
constexpr Color kGreen{0.38f, 0.74f, 0.32f, 1};       // on / play
constexpr Color kRed{0.86f, 0.27f, 0.22f, 1};         // quit, badges
constexpr Color kCoin{1.0f, 0.82f, 0.25f, 1};

// Slider units per second: the loading bar is full enough after 0.95 / 0.5 = 1.9 s.
constexpr float kLoadTime = 0.5f;

struct ModeLook {
  const char* title;
  const char* chinese;
  Color color;
  std::string unlock;  // how a locked mode opens
};
ModeLook LookOf(Mode m) {
  switch (m) {
    case Mode::Campaign:
      return {"CAMPAIGN", "战役", {0.84f, 0.52f, 0.16f, 1}, UnlockText(m)};
    case Mode::Adventure:
      return {"ADVENTURE", "冒险", {0.26f, 0.62f, 0.36f, 1}, UnlockText(m)};
    case Mode::TrophyHunt:
      return {"TROPHY HUNT", "战利品狩猎", {0.74f, 0.30f, 0.24f, 1}, UnlockText(m)};
    case Mode::Safari:
      return {"SAFARI", "游猎", {0.82f, 0.66f, 0.24f, 1}, UnlockText(m)};
    case Mode::AnimalHunt:
      return {"ANIMAL HUNT", "动物狩猎", {0.45f, 0.56f, 0.22f, 1}, UnlockText(m)};
    case Mode::SafariEscape:
      return {"SAFARI ESCAPE", "游猎逃脱", {0.25f, 0.50f, 0.66f, 1}, UnlockText(m)};
    case Mode::DailyMission:
      return {"DAILY MISSION", "每日任务", {0.55f, 0.36f, 0.68f, 1}, UnlockText(m)};
    case Mode::DailyMissionMenu:
      return {"FREE MISSION", "免费任务", {0.30f, 0.58f, 0.58f, 1}, UnlockText(m)};
  }
  return {"", "", kAmber, ""};
}

const char* SceneLabel(const std::string& scene) {
  if (scene == scenes::kJungleDay) return "DAY 白天";
  if (scene == scenes::kJungleNight) return "NIGHT 夜晚";
  if (scene == scenes::kJungleSnow) return "SNOW 雪地";
  if (scene == scenes::kJungleDesert) return "DESERT 沙漠";
  if (scene == scenes::kSafariEscape) return "ESCAPE 逃脱";
  return "";
}

// ---- small builders
eng::Text* Text(eng::Engine& e, const std::string& name, GameObject* parent, const std::string& text,
                int size, Vec2 anchor, Vec2 offset, Vec2 box, Color color = kCream,
                eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  auto* t = flow_ui::Label(e, name, parent, text, size, anchor, offset, box);
  eng::RectOf(t->gameObject()).pivot = {0.5f, 0.5f};  // offsets place the centre
  t->color = color;
  t->alignment = align;
  t->horizontalOverflow = eng::HorizontalWrapMode::Wrap;
  return t;
}

eng::Image* Box(eng::Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 offset,
                Vec2 size, Color color, const char* sprite = "rounded_panel") {
  auto* o = e.CreateObject(name, parent);
  eng::RectOf(o).Place(anchor, offset, size);
  eng::RectOf(o).pivot = {0.5f, 0.5f};  // offsets place the centre
  auto* img = o->AddComponent<eng::Image>();
  img->color = color;
  img->sprite = sprite;
  return img;
}

// A rounded button with a caption (and an icon on its left when given).
eng::Button* Btn(eng::Engine& e, const std::string& name, GameObject* parent, const std::string& caption,
                 Vec2 anchor, Vec2 offset, Vec2 size, std::function<void()> onClick, Color color = kAmber,
                 Color textColor = kAmberDark, std::optional<Icon> icon = std::nullopt) {
  auto* img = Box(e, name, parent, anchor, offset, size, color, "rounded_button");
  auto* b = img->gameObject()->AddComponent<eng::Button>();
  if (onClick) b->onClick.AddListener(std::move(onClick));
  float iconSize = std::min(size.y * 0.62f, 90.0f);
  float textLeft = 0;
  if (icon && caption.empty()) {
    menu_icons::Make(e, "Icon", img->gameObject(), *icon, {0.5f, 0.5f}, {0, 0}, iconSize, textColor);
  } else if (icon) {
    menu_icons::Make(e, "Icon", img->gameObject(), *icon, {0, 0.5f}, {size.y * 0.5f, 0}, iconSize, textColor);
    textLeft = size.y * 0.8f;
  }
  if (!caption.empty()) {
    int fs = int(std::min(size.y * (icon ? 0.28f : 0.36f), 46.0f));
    auto* t = Text(e, "Text", img->gameObject(), caption, fs, {0.5f, 0.5f}, {textLeft * 0.5f, 0},
                   {size.x - textLeft - 24, size.y - 8}, textColor);
    t->fontStyle = eng::FontStyle::Bold;
  }
  return b;
}

// A button that takes the menu to `target` (OpenMenu + Choose_Menu).
eng::Button* MenuBtn(eng::Engine& e, MenuHandler* menu, const std::string& name, GameObject* parent,
                     const std::string& caption, Selected_Menu target, Vec2 anchor, Vec2 offset, Vec2 size,
                     Color color = kAmber, Color textColor = kAmberDark,
                     std::optional<Icon> icon = std::nullopt, std::function<void()> before = nullptr) {
  auto* b = Btn(
      e, name, parent, caption, anchor, offset, size,
      [menu, before] {
        if (before) before();
        menu->Choose_Menu();
      },
      color, textColor, icon);
  b->gameObject()->AddComponent<OpenMenu>()->openMenu = target;
  return b;
}

// The coin counter in a panel's title bar; every one is listed in MenuHandler.coins.
void CoinPill(eng::Engine& e, MenuHandler* menu, GameObject* parent) {
  auto* pill = Box(e, "coinPill", parent, {1, 0.5f}, {-190, 0}, {320, 96}, {0, 0, 0, 0.45f}, "rounded");
  menu_icons::Make(e, "coinIcon", pill->gameObject(), Icon::Coin, {0, 0.5f}, {52, 0}, 68, kCoin);
  auto* t = Text(e, "coins_" + std::to_string(menu->coins.size()), pill->gameObject(), "0", 48, {1, 0.5f},
                 {-20, 0}, {210, 80}, kCoin, eng::TextAnchor::MiddleRight);
  t->fontStyle = eng::FontStyle::Bold;
  eng::RectOf(t->gameObject()).pivot = {1, 0.5f};
  menu->coins.push_back(t);
}

// A full-screen panel with a title bar: back button on the left (when `back` is given), the
// title, and the coins on the right.
GameObject* Screen(eng::Engine& e, MenuHandler* menu, const std::string& name, GameObject* parent,
                   const std::string& title, std::optional<Selected_Menu> back, bool coins = true) {
  auto* panel = flow_ui::FullPanel(e, name, parent, {0.07f, 0.14f, 0.10f, 0.97f}, false);
  flow_ui::EaseIn(panel);
  auto* bar = e.CreateObject("titleBar", panel);
  eng::RectOf(bar).anchorMin = {0, 1};
  eng::RectOf(bar).anchorMax = {1, 1};
  eng::RectOf(bar).pivot = {0.5f, 1};
  eng::RectOf(bar).sizeDelta = {0, 150};
  bar->AddComponent<eng::Image>()->color = kHeader;
  if (back)
    MenuBtn(e, menu, name + "Back", bar, "", *back, {0, 0.5f}, {100, 0}, {130, 110}, kAmber, kAmberDark,
            Icon::Back)
        ->gameObject()
        ->AddComponent<eng::BackButton>();
  auto* t = Text(e, "title", bar, title, 60, {0.5f, 0.5f}, {0, 0}, {1100, 120});
  t->fontStyle = eng::FontStyle::Bold;
  if (coins) CoinPill(e, menu, bar);
  return panel;
}

// The shade fades up while its dialog rises into place.
void EaseInPopup(GameObject* shade, GameObject* dialog) {
  flow_ui::EaseIn(shade);
  flow_ui::EaseIn(dialog, 40, false);
}

// A popup: a dimmed screen that stops clicks, with a dialog in the middle.
GameObject* Popup(eng::Engine& e, const std::string& name, GameObject* parent, Vec2 size,
                  const std::string& title, const std::string& body, GameObject** dialogOut = nullptr) {
  auto* shade = flow_ui::FullPanel(e, name, parent, kShade, false);
  auto* dialog = Box(e, "dialog", shade, {0.5f, 0.5f}, {0, 0}, size, kPanel)->gameObject();
  EaseInPopup(shade, dialog);
  Box(e, "accent", dialog, {0.5f, 1}, {0, -26}, {size.x - 160, 8}, kAmber, "")->raycastTarget = false;
  auto* t = Text(e, "title", dialog, title, 56, {0.5f, 1}, {0, -90}, {size.x - 80, 110}, kAmber);
  t->fontStyle = eng::FontStyle::Bold;
  Text(e, "body", dialog, body, 40, {0.5f, 0.5f}, {0, 20}, {size.x - 100, size.y - 330}, kCream);
  if (dialogOut) *dialogOut = dialog;
  return shade;
}

// A closing button at the bottom of a popup's dialog.
eng::Button* CloseBtn(eng::Engine& e, GameObject* popup, GameObject* dialog, const std::string& name,
                      const std::string& caption, float x = 0) {
  auto* b =
      Btn(e, name, dialog, caption, {0.5f, 0}, {x, 100}, {340, 120}, [popup] { popup->SetActive(false); });
  b->gameObject()->AddComponent<eng::BackButton>();  // a gamepad's B
  return b;
}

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
  // Herds crossing the far plain and a flyer overhead keep the backdrop alive.
  struct Far {
    const char* kind;
    eng::Vec3 at;
    float radius, speed;
    const char* clip;
  };
  for (const Far& f : {Far{"Triceratops", {-16, 0.1f, 38}, 6, 1.4f, "walk"},
                       Far{"Brachiosaurus", {18, 0.1f, 48}, 7, 1.1f, "walk"},
                       Far{"Velociraptor", {-4, 0.1f, 30}, 9, 4.5f, "run"},
                       Far{"Pteranodon", {6, 16, 42}, 14, 5, "fly"}}) {
    auto* c = e.CreateObject(std::string(f.kind) + "_far", env);
    c->transform().localPosition = f.at;
    c->AddComponent<eng::ModelRenderer>()->model = f.kind;
    auto* w = c->AddComponent<art::PreviewWalker>();
    w->radius = f.radius;
    w->speed = f.speed;
    w->clip = f.clip;
  }
  for (int k = 0; k < 6; ++k) {
    auto* tree = e.CreateObject("Tree_" + std::to_string(k), env);
    tree->transform().localPosition = {-18.0f + 7.0f * float(k), 0.1f, 26.0f + float(k % 2) * 5};
    tree->AddComponent<eng::ModelRenderer>()->model = "pine";
  }
  return env;
}

GameObject* BuildLoadingPanel(eng::Engine& e, GameObject* parent) {
  auto* panel = flow_ui::FullPanel(e, "loadingMenu", parent, {0.02f, 0.04f, 0.03f, 0.97f}, false);
  const auto& title = hud_layout::kLoadingTitle;
  Text(e, "LoadingText", panel, "LOADING THE HUNT...  狩猎加载中", 60, title.anchor, title.offset,
       title.size);
  auto* sliderObj = e.CreateObject("loadSlider", panel);
  const auto& bar = hud_layout::kLoadingBar;
  eng::RectOf(sliderObj).Place(bar.anchor, bar.offset, bar.size);
  sliderObj->AddComponent<eng::Image>()->color = {0.2f, 0.2f, 0.2f, 1};
  auto* fill = e.CreateObject("Fill", sliderObj);
  eng::RectOf(fill).Stretch();
  fill->AddComponent<eng::Image>()->color = kAmber;
  auto* slider = sliderObj->AddComponent<eng::Slider>();
  slider->interactable = false;  // a progress bar, not a control
  slider->fillRect = &eng::RectOf(fill);
  auto* loader = panel->AddComponent<loadingGamePlay>();
  loader->loadSlider = slider;
  loader->loadTime = kLoadTime;
  return panel;
}

struct MenuParts {
  eng::Engine& e;
  bool light;
  MenuHandler* menu;
  LevelsHandler* levels;
  ModeHandler* modes;
  StoreHandler* store;
  SettingsHandler* settings;
  ArsenalAssets& arsenal;
  GameObject* panels;                      // allPanels
  GameObject* popups;                      // the popup canvas
  GameObject* levelUnavailable = nullptr;  // the notice a tap on a broken level shows
  eng::Text* levelUnavailableBody = nullptr;
  GameObject* adventureLock = nullptr;  // the analytics' locked object
  WeaponsHandler* weapons = nullptr;    // the gun screens a store card opens
};

// Set once the broken-content notice has been shown: once a run, not after every hunt.
struct BrokenContentNoticeShown : eng::System {};

// The notice a tap on a level that cannot be played shows.
void BuildLevelUnavailableNotice(MenuParts& p) {
  eng::Engine& e = p.e;
  GameObject* dialog = nullptr;
  p.levelUnavailable =
      Popup(e, "levelUnavailable", p.popups, {1300, 640}, "LEVEL UNAVAILABLE  关卡不可用", "", &dialog);
  p.levelUnavailableBody = dialog->transform().GetChild(2).gameObject()->GetComponent<eng::Text>();
  p.levelUnavailableBody->fontSize = 32;
  CloseBtn(e, p.levelUnavailable, dialog, "levelUnavailableOk", "OK  好的");
  p.menu->notices.push_back(p.levelUnavailable);
}

// Names every broken file over the main menu, once a run.
void BuildBrokenContentNotice(MenuParts& p) {
  eng::Engine& e = p.e;
  auto files = content::BrokenFiles(content::StartupContentErrors());
  if (files.empty()) return;
  GameObject* dialog = nullptr;
  std::string list;
  for (const auto& f : files) list += (list.empty() ? "" : "\n") + f;
  auto* notice = Popup(e, "brokenContent", p.popups, {1300, 700}, "BROKEN CONTENT  内容有误",
                       "These files have mistakes; the levels in them are unavailable:\n"
                       "以下文件有误，其中的关卡无法游玩：\n" +
                           list,
                       &dialog);
  dialog->transform().GetChild(2).gameObject()->GetComponent<eng::Text>()->fontSize = 34;
  CloseBtn(e, notice, dialog, "brokenContentOk", "OK  好的");
  p.menu->notices.push_back(notice);
  notice->SetActive(!e.FindService<BrokenContentNoticeShown>());
  e.Service<BrokenContentNoticeShown>();
  // Over the other popups (a new mode's greeting), under the ad break's curtain.
  notice->transform().SetSiblingIndex(p.menu->adBreak->transform().GetSiblingIndex());
}

// A level that cannot be built: greyed, marked, and a tap explains instead of choosing it.
void MarkUnavailable(MenuParts& p, eng::Button* b, const std::string& why) {
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener([popup = p.levelUnavailable, body = p.levelUnavailableBody, why] {
    body->text = why;
    popup->SetActive(true);
  });
  b->gameObject()->GetComponent<eng::Image>()->color = kLocked;
  auto* mark = Box(p.e, "unavailable", b->gameObject(), {0.5f, 1}, {0, -40}, {196, 64}, kRed, "rounded");
  mark->raycastTarget = false;
  Text(p.e, "Text", mark->gameObject(), "UNAVAILABLE\n不可用", 22, {0.5f, 0.5f}, {0, 0}, {190, 60}, kCream)
      ->fontStyle = eng::FontStyle::Bold;
}

void BuildMainMenu(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  auto* main = flow_ui::Group(e, "mainMenu", p.panels, false);
  flow_ui::EaseIn(main);
  m->mainMenu = main;
  auto* bar = e.CreateObject("topBar", main);
  eng::RectOf(bar).anchorMin = {0, 1};
  eng::RectOf(bar).anchorMax = {1, 1};
  eng::RectOf(bar).pivot = {0.5f, 1};
  eng::RectOf(bar).sizeDelta = {0, 150};
  CoinPill(e, m, bar);
  auto* plate = Box(e, "titlePlate", main, {0.5f, 1}, {0, -290}, {1320, 270}, {0.02f, 0.05f, 0.03f, 0.55f});
  plate->raycastTarget = false;
  auto* title = Text(e, "gameTitle", main, "PRIMEVAL SAFARI", 120, {0.5f, 1}, {0, -250}, {1300, 160}, kAmber);
  title->fontStyle = eng::FontStyle::Bold;
  Text(e, "gameSubtitle", main, "史前狩猎 · DINOSAUR HUNTER", 48, {0.5f, 1}, {0, -365}, {1200, 70}, kCream);

  MenuBtn(e, m, "btnPlay", main, "PLAY  开始", Selected_Menu::ModeMenu, {0.5f, 0.5f}, {0, -30}, {560, 170},
          kAmber, kAmberDark, Icon::Crosshair);

  // The row of round buttons along the bottom.
  struct RowBtn {
    const char* name;
    const char* caption;
    Selected_Menu target;
    Icon icon;
    Color color;
  };
  const RowBtn row[] = {
      {"btnSettings", "SETTINGS 设置", Selected_Menu::SettingMenu, Icon::Gear, kPanelLight},
      {"btnStore", "STORE 商店", Selected_Menu::StoreMenu, Icon::Bag, kPanelLight},
      {"btnRateUs", "RATE US 评分", Selected_Menu::RateUs, Icon::Star, kPanelLight},
      {"btnMoreGames", "MORE GAMES 更多", Selected_Menu::MoreGames, Icon::Grid, kPanelLight},
      {"btnQuit", "QUIT 退出", Selected_Menu::QuitMenu, Icon::Power, kPanelLight},
  };
  for (int i = 0; i < 5; ++i) {
    float x = (float(i) - 2) * 300;
    auto* b = MenuBtn(e, m, row[i].name, main, "", row[i].target, {0.5f, 0}, {x, 175}, {170, 170},
                      row[i].color, kCream);
    b->gameObject()->GetComponent<eng::Image>()->sprite = "round_button";
    menu_icons::Make(e, "Icon", b->gameObject(), row[i].icon, {0.5f, 0.5f}, {0, 0}, 96,
                     i == 4 ? kRed : kAmber);
    Text(e, std::string(row[i].name) + "Caption", main, row[i].caption, 32, {0.5f, 0}, {x, 55}, {290, 56},
         kCream);
  }

  // Rewards on the left: the daily reward and the spin wheel with its badge.
  auto* daily = Btn(
      e, "btnDailyReward", main, "DAILY\n每日", {0, 0.5f}, {200, 120}, {300, 150},
      [m] { m->ClickOnDailyRewardBtn(); }, kPanelLight, kCream, Icon::Gift);
  (void)daily;
  auto* spin = Btn(e, "btnSpin", main, "SPIN\n转盘", {0, 0.5f}, {200, -60}, {300, 150}, nullptr, kPanelLight,
                   kCream, Icon::Wheel);
  auto* badge = Box(e, "notificationSpin", spin->gameObject(), {1, 1}, {-10, -10}, {54, 54}, kRed, "disc");
  badge->raycastTarget = false;
  Text(e, "Text", badge->gameObject(), "!", 40, {0.5f, 0.5f}, {0, 0}, {54, 54});
  badge->gameObject()->SetActive(false);
  m->notificationSpin = badge->gameObject();

  // First run: a pointer to the play button.
  if (!p.light) {
    auto* hint = e.CreateObject("onboardingPlay", main);
    eng::RectOf(hint).Place({0.5f, 0.5f}, {0, -195}, {1000, 100});
    menu_icons::Make(e, "arrow", hint, Icon::Next, {0, 0.5f}, {40, 0}, 70, kAmber)
        ->transform()
        .localRotation = eng::Euler(0, 0, 90);
    PointerWording::Add(Text(e, "Text", hint, "", 34, {0.5f, 0.5f}, {40, 0}, {900, 100}, kAmber),
                        "Tap PLAY to start your first hunt\n点击开始，开始第一次狩猎");
    hint->SetActive(false);
    m->onboardingElements.push_back(hint);
  }
}

void BuildModeMenu(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  auto* panel = Screen(e, m, "modeMenu", p.panels, "SELECT MODE  选择模式", Selected_Menu::MainMenu);
  m->modeMenu = panel;
  auto* others = flow_ui::Group(e, "otherModes", panel);
  m->otherModes = others;
  const Mode order[kModeCount] = {Mode::Campaign,     Mode::Adventure,       Mode::TrophyHunt,
                                  Mode::DailyMission, Mode::AnimalHunt,      Mode::SafariEscape,
                                  Mode::Safari,       Mode::DailyMissionMenu};
  for (int i = 0; i < kModeCount; ++i) {
    Mode mode = order[i];
    const ModeInfo& info = Info(mode);
    const MenuModeInfo& mi = MenuInfo(mode);
    ModeLook look = LookOf(mode);
    float x = (float(i % 4) - 1.5f) * 430, y = i < 4 ? 170 : -230;
    bool lockable = mi.lockName != nullptr;
    std::string name = lockable ? "" : std::string("btn") + info.name;
    GameObject* parent = mode == Mode::Campaign ? panel : others;
    std::function<void()> press;
    Selected_Menu target = Selected_Menu(mi.levelSelectionState);
    if (lockable) {
      press = [m, mode] { m->Check_Mode(mode); };
    } else {
      press = [m] { m->Choose_Menu(); };
    }
    // Lockable cards are named after the ModeHandler fields.
    const char* fieldName = mode == Mode::Adventure      ? "adventureMode"
                            : mode == Mode::TrophyHunt   ? "survivalMode"
                            : mode == Mode::Safari       ? "safariMode"
                            : mode == Mode::SafariEscape ? "safariEscapeMode"
                            : mode == Mode::DailyMission ? "DailyMissionMode"
                                                         : nullptr;
    if (fieldName) name = fieldName;
    auto* card = Box(e, name, parent, {0.5f, 0.5f}, {x, y}, {400, 360},
                     lockable ? kLocked : eng::colors::kWhite, "rounded_button");
    auto* b = card->gameObject()->AddComponent<eng::Button>();
    b->onClick.AddListener(press);
    if (!lockable) card->gameObject()->AddComponent<OpenMenu>()->openMenu = target;
    auto* band = Box(e, "band", card->gameObject(), {0.5f, 1}, {0, -105}, {370, 190}, look.color, "rounded");
    band->raycastTarget = false;
    menu_icons::Make(e, "icon", band->gameObject(),
                     mode == Mode::AnimalHunt || mode == Mode::Safari               ? Icon::Pistol
                     : mode == Mode::DailyMission || mode == Mode::DailyMissionMenu ? Icon::Star
                                                                                    : Icon::Rifle,
                     {0.5f, 0.5f}, {0, 0}, 150, {1, 1, 1, 0.9f});
    auto* t = Text(e, "title", card->gameObject(), look.title, 42, {0.5f, 0}, {0, 118}, {380, 60},
                   {0.1f, 0.1f, 0.08f, 1});
    t->fontStyle = eng::FontStyle::Bold;
    Text(e, "chinese", card->gameObject(), look.chinese, 34, {0.5f, 0}, {0, 70}, {380, 48},
         {0.2f, 0.2f, 0.16f, 1});
    std::string progress = mode == Mode::DailyMissionMenu
                               ? "From the timed reward"
                               : "Level " + std::to_string(std::max(1, HighestUnlocked(mode, 1))) + " / " +
                                     std::to_string(info.levelCount);
    Text(e, "progress", card->gameObject(), progress, 28, {0.5f, 0}, {0, 28}, {380, 40},
         {0.25f, 0.25f, 0.2f, 1});
    if (lockable) {
      auto* lock =
          menu_icons::Make(e, "lockMark", card->gameObject(), Icon::Lock, {1, 1}, {-50, -50}, 70, kCream);
      lock->SetActive(!ModeOpen(mode));
      if (mode == Mode::Adventure) p.adventureLock = lock;
      // The notice a tap on the locked card shows.
      GameObject* dialog = nullptr;
      std::string noticeName = std::string("notification") +
                               (mode == Mode::TrophyHunt     ? "Survival"
                                : mode == Mode::DailyMission ? "DailyMission"
                                                             : info.name) +
                               "Mode";
      auto* notice = Popup(e, noticeName, p.popups, {1000, 560}, std::string(look.title) + "  未解锁",
                           look.unlock, &dialog);
      CloseBtn(e, notice, dialog, noticeName + "Ok", "OK  好的");
      auto& handler = *p.modes;
      switch (mode) {
        case Mode::Adventure:
          handler.adventureMode = card->gameObject();
          handler.notificationAdventureMode = notice;
          break;
        case Mode::TrophyHunt:
          handler.survivalMode = card->gameObject();
          handler.notificationSurvivalMode = notice;
          break;
        case Mode::Safari:
          handler.safariMode = card->gameObject();
          handler.notificationSafariMode = notice;
          break;
        case Mode::SafariEscape:
          handler.safariEscapeMode = card->gameObject();
          handler.notificationSafariEscapeMode = notice;
          break;
        case Mode::DailyMission:
          handler.DailyMissionMode = card->gameObject();
          handler.notificationDailyMissionMode = notice;
          break;
        default:
          break;
      }
    }
  }
  if (!p.light) {
    auto* hint = e.CreateObject("onboardingCampaign", panel);
    eng::RectOf(hint).Place({0.5f, 0.5f}, {-80, 170}, {700, 120});
    menu_icons::Make(e, "arrow", hint, Icon::Back, {0, 0.5f}, {60, 0}, 90, kAmber);
    Text(e, "Text", hint, "Start with the Campaign\n从战役开始", 40, {0.5f, 0.5f}, {60, 0}, {560, 110},
         kAmber);
    hint->SetActive(false);
    p.menu->onboardingElements.push_back(hint);
  }
}

void BuildLevelList(MenuParts& p, Mode mode) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  LevelsHandler* lv = p.levels;
  const ModeInfo& info = Info(mode);
  ModeLook look = LookOf(mode);
  static const char* kPanelNames[kModeCount] = {
      "levelSelectionCompaign",      "levelSelectionAdventure",        "levelSelectionTrophyHunt",
      "levelSelectionSafari",        "levelSelectionAnimalHunt",       "levelSelectionSafariEscape",
      "levelSelectionDailyMissions", "levelSelectionDailyMissionsMenu"};
  static const char* kScrollNames[kModeCount] = {"scrollRectCamapign",     "scrollRectAdventure",
                                                 "scrollRectTrophyHunt",   "scrollRectSafari",
                                                 "scrollRectAnimalHunt",   "scrollRectSafariEscape",
                                                 "scrollRectDailyMission", "scrollRectDailyMissionMenu"};
  static const char* kNextNames[kModeCount] = {
      "btnNextCampaign",   "btnNextAdventure",    "btnNextTrophyHunt",   "btnNextSafari",
      "btnNextAnimalHunt", "btnNextSafariEscape", "btnNextDailyMission", "btnNextDailyMissionMenu"};
  auto* panel = Screen(e, m, kPanelNames[int(mode)], p.panels, std::string(look.title) + "  " + look.chinese,
                       Selected_Menu::ModeMenu);
  switch (mode) {
    case Mode::Campaign:
      m->levelSelectionCompaign = panel;
      break;
    case Mode::Adventure:
      m->levelSelectionAdventure = panel;
      break;
    case Mode::TrophyHunt:
      m->levelSelectionTrophyHunt = panel;
      break;
    case Mode::Safari:
      m->levelSelectionSafari = panel;
      break;
    case Mode::AnimalHunt:
      m->levelSelectionAnimalHunt = panel;
      break;
    case Mode::SafariEscape:
      m->levelSelectionSafariEscape = panel;
      break;
    case Mode::DailyMission:
      m->levelSelectionDailyMissions = panel;
      break;
    case Mode::DailyMissionMenu:
      m->levelSelectionDailyMissionsMenu = panel;
      break;
  }
  Text(e, "hint", panel, "Choose a level  选择关卡", 44, {0.5f, 1}, {0, -220}, {1200, 70}, kMuted);

  // The list: a masked viewport with one row of level buttons that scrolls sideways.
  auto* view =
      Box(e, kScrollNames[int(mode)], panel, {0.5f, 0.5f}, {0, 20}, {1640, 420}, kPanelLight, "rounded")
          ->gameObject();
  view->AddComponent<eng::Mask>();
  auto* content = e.CreateObject("Content", view);
  constexpr float kStep = 250, kButton = 220;
  int count = info.levelCount;
  auto& crt = eng::RectOf(content);
  crt.anchorMin = crt.anchorMax = {0, 0.5f};
  crt.pivot = {0, 0.5f};
  crt.sizeDelta = {kStep * float(count) + 40, 400};
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->content = &crt;
  scroll->vertical = false;
  scroll->movementType = eng::MovementType::Clamped;
  lv->ScrollRectOf(mode) = scroll;
  auto& list = lv->Levels(mode);
  for (int k = 0; k < count; ++k) {
    int level = k + 1;
    auto* b = Btn(
        e, std::string(LevelListName(mode)) + "_" + std::to_string(k), content, "", {0, 0.5f},
        {20 + kStep * float(k) + kButton / 2, 0}, {kButton, kButton * 1.3f},
        [lv, mode, level] { lv->OpenLevel(mode, level); }, look.color, kCream);
    auto* num =
        Text(e, "number", b->gameObject(), std::to_string(level), 96, {0.5f, 0.5f}, {0, 20}, {200, 130});
    num->fontStyle = eng::FontStyle::Bold;
    Text(e, "scene", b->gameObject(), SceneLabel(SceneForLevel(mode, level)), 28, {0.5f, 0}, {0, 40},
         {210, 44}, {1, 1, 1, 0.85f});
    // Third child: the lock mark, shown while the level is locked.
    auto* lock = Box(e, "lock", b->gameObject(), {0.5f, 0.5f}, {0, 0}, {kButton, kButton * 1.3f},
                     {0.05f, 0.06f, 0.05f, 0.72f}, "rounded_button");
    lock->raycastTarget = false;
    menu_icons::Make(e, "icon", lock->gameObject(), Icon::Lock, {0.5f, 0.5f}, {0, 10}, 110, kCream);
    lock->gameObject()->SetActive(false);
    if (auto why = content::WhyUnavailable(mode, level)) MarkUnavailable(p, b, *why);
    list.push_back(b->gameObject());
  }

  // The arrows turn the list a page a click, either way (a held scroll ran to the end at once).
  Btn(
      e, std::string("scrollArrow") + info.name, panel, "", {1, 0.5f}, {-80, 20}, {110, 200},
      [lv, mode] { lv->PageScroll(mode, 1); }, kAmber, kAmberDark, Icon::Next);
  Btn(
      e, std::string("scrollArrowBack") + info.name, panel, "", {0, 0.5f}, {80, 20}, {110, 200},
      [lv, mode] { lv->PageScroll(mode, -1); }, kAmber, kAmberDark, Icon::Back);
  eng::RectOf(view).sizeDelta = {1560, 420};
  eng::RectOf(view).anchoredPosition = {-40, 20};

  // On to the weapon panel; the check picks the stored level when none was tapped this visit.
  auto* next =
      MenuBtn(e, m, kNextNames[int(mode)], panel, "NEXT  下一步", Selected_Menu::WeaponSelectionSniper,
              {1, 0}, {-230, 120}, {400, 140}, kGreen, kCream, Icon::Next, [lv, mode] {
                lv->CheckForLevel(mode);
                // Trophy Hunt's levels pick their screen themselves.
                auto* open = lv->BtnNext(mode)->GetComponent<OpenMenu>();
                if (open && mode != Mode::TrophyHunt)
                  open->openMenu = gun_screens::ScreenFor(mode, store::Get(Info(mode).levelKey, 1));
              });
  lv->BtnNext(mode) = next->gameObject();
}

void SwitchRow(MenuParts& p, GameObject* parent, float y, const char* label, Icon icon, const char* on,
               const char* off, void (SettingsHandler::*turnOff)(), void (SettingsHandler::*turnOn)(),
               eng::Ref<GameObject>& onField, eng::Ref<GameObject>& offField) {
  eng::Engine& e = p.e;
  SettingsHandler* s = p.settings;
  auto* row = Box(e, std::string(on) + "Row", parent, {0, 1}, {330, y}, {600, 130}, kPanelLight, "rounded")
                  ->gameObject();
  eng::RectOf(row).pivot = {0.5f, 0.5f};
  menu_icons::Make(e, "icon", row, icon, {0, 0.5f}, {60, 0}, 70, kAmber);
  Text(e, "label", row, label, 38, {0, 0.5f}, {130, 0}, {250, 100}, kCream, eng::TextAnchor::MiddleLeft)
      ->gameObject()
      ->GetComponent<eng::RectTransform>()
      ->pivot = {0, 0.5f};
  auto* bOn = Btn(
      e, on, row, "ON 开", {1, 0.5f}, {-110, 0}, {180, 100}, [s, turnOff] { (s->*turnOff)(); }, kGreen,
      kCream);
  auto* bOff = Btn(
      e, off, row, "OFF 关", {1, 0.5f}, {-110, 0}, {180, 100}, [s, turnOn] { (s->*turnOn)(); }, kLocked,
      kCream);
  onField = bOn->gameObject();
  offField = bOff->gameObject();
}

// A row of our own settings: a label and a button whose caption shows the value. Rows sit in the
// right column unless `left`.
eng::Text* ValueRow(eng::Engine& e, GameObject* parent, const std::string& name, float y, const char* label,
                    std::function<void()> press, bool left = false) {
  float width = left ? 600 : 700;
  auto* row = Box(e, name + "Row", parent, {left ? 0.0f : 1.0f, 1}, {left ? 330 : -380, y}, {width, 116},
                  kPanelLight, "rounded")
                  ->gameObject();
  Text(e, "label", row, label, left ? 30 : 34, {0, 0.5f}, {20, 0}, {width - 290, 100}, kCream,
       eng::TextAnchor::MiddleLeft)
      ->gameObject()
      ->GetComponent<eng::RectTransform>()
      ->pivot = {0, 0.5f};
  auto* b = Btn(e, "btn" + name, row, "", {1, 0.5f}, {-125, 0}, {230, 98}, std::move(press), kLocked, kCream);
  auto* caption = Text(e, name, b->gameObject(), "", 32, {0.5f, 0.5f}, {0, 0}, {220, 80}, kCream);
  caption->fontStyle = eng::FontStyle::Bold;
  return caption;
}

void BuildSettings(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  auto* shade = flow_ui::FullPanel(e, "settingMenu", p.panels, kShade, false);
  m->settingMenu = shade;
  auto* dialog = Box(e, "dialog", shade, {0.5f, 0.5f}, {0, -20}, {1500, 960}, kPanel)->gameObject();
  EaseInPopup(shade, dialog);
  auto* title = Text(e, "title", dialog, "SETTINGS  设置", 60, {0.5f, 1}, {0, -70}, {1000, 100}, kAmber);
  title->fontStyle = eng::FontStyle::Bold;
  MenuBtn(e, m, "settingMenuClose", dialog, "", Selected_Menu::MainMenu, {1, 1}, {-80, -70}, {110, 100}, kRed,
          kCream, Icon::Back)
      ->gameObject()
      ->AddComponent<eng::BackButton>();

  SettingsHandler* s = p.settings;
  Text(e, "audioTitle", dialog, "SOUND  声音", 36, {0, 1}, {330, -170}, {600, 60}, kMuted);
  SwitchRow(p, dialog, -260, "Sound 音效", Icon::Speaker, "btnSoundOn", "btnSoundOff",
            &SettingsHandler::SoundOn, &SettingsHandler::SoundOff, s->btnSoundOn, s->btnSoundOff);
  SwitchRow(p, dialog, -410, "Music 音乐", Icon::Note, "btnMusicOn", "btnMusicOff", &SettingsHandler::MusicOn,
            &SettingsHandler::MusicOff, s->btnMusicOn, s->btnMusicOff);
  SwitchRow(p, dialog, -560, "Vibration 振动", Icon::Vibrate, "btnVibrationOn", "btnVibrationOff",
            &SettingsHandler::VibrationOn, &SettingsHandler::VibrationOff, s->btnVibrationOn,
            s->btnVibrationOff);

  // Our own settings: controls and display.
  auto* own = dialog->AddComponent<PlayerSettingsPanel>();
  Text(e, "controlsTitle", dialog, "CONTROLS & DISPLAY  操作与显示", 36, {1, 1}, {-380, -170}, {700, 60},
       kMuted);
  auto* sensRow =
      Box(e, "lookSensitivityRow", dialog, {1, 1}, {-380, -260}, {700, 130}, kPanelLight, "rounded")
          ->gameObject();
  Text(e, "label", sensRow, "Look speed 视角速度", 32, {0, 1}, {20, -12}, {440, 50}, kCream,
       eng::TextAnchor::MiddleLeft)
      ->gameObject()
      ->GetComponent<eng::RectTransform>()
      ->pivot = {0, 1};
  own->lookSensitivityValue =
      Text(e, "lookSensitivityValue", sensRow, "1.0x", 32, {1, 1}, {-80, -37}, {140, 50}, kAmber);
  auto* sliderObj = e.CreateObject("lookSensitivity", sensRow);
  eng::RectOf(sliderObj).Place({0.5f, 0}, {0, 16}, {640, 40});
  sliderObj->AddComponent<eng::Image>()->color = {0.05f, 0.08f, 0.06f, 1};
  auto* fill = e.CreateObject("Fill", sliderObj);
  eng::RectOf(fill).Stretch();
  auto* fillImg = fill->AddComponent<eng::Image>();
  fillImg->color = kAmber;
  fillImg->raycastTarget = false;
  auto* handle = e.CreateObject("Handle", sliderObj);
  eng::RectOf(handle).sizeDelta = {56, 56};
  auto* handleImg = handle->AddComponent<eng::Image>();
  handleImg->sprite = "knob";
  handleImg->color = kCream;
  handleImg->raycastTarget = false;
  auto* slider = sliderObj->AddComponent<eng::Slider>();
  slider->fillRect = &eng::RectOf(fill);
  slider->handleRect = &eng::RectOf(handle);
  own->lookSensitivity = slider;
  own->invertY = ValueRow(e, dialog, "invertY", -405, "Invert Y 反转Y轴", [own] { own->ToggleInvertY(); });
  own->leftHanded =
      ValueRow(e, dialog, "leftHanded", -525, "Left-handed HUD 左手", [own] { own->ToggleLeftHanded(); });
  own->frameRateCap =
      ValueRow(e, dialog, "frameRateCap", -645, "Frame cap 帧率上限", [own] { own->NextFrameRateCap(); });
  own->fullscreen =
      ValueRow(e, dialog, "fullscreen", -765, "Fullscreen 全屏", [own] { own->ToggleFullscreen(); });
  own->touchControls = ValueRow(e, dialog, "touchControls", -885, "Touch controls 触屏",
                                [own] { own->ToggleTouchControls(); });

  // Remapping: the bindings page over the settings; Esc closes it like a popup.
  eng::Ref<GameObject> bindings = bindings_ui::BuildBindingsPage(e, shade)->gameObject();
  m->notices.push_back(bindings);
  Btn(
      e, "btnControls", dialog, "按键设置 Controls", {0, 1}, {180, -710}, {300, 120},
      [bindings] {
        if (bindings) bindings->SetActive(true);
      },
      kAmber, kAmberDark, Icon::Gear);
  // Language, text size, captions and colours: a page of its own over the settings.
  eng::Ref<GameObject> reading = display_ui::BuildDisplayPage(e, shade);
  m->notices.push_back(reading);
  Btn(
      e, "btnDisplay", dialog, "显示 Display", {0, 1}, {482, -710}, {296, 120},
      [reading] {
        if (reading) reading->SetActive(true);
      },
      kAmber, kAmberDark);
  // The 3-D view's quality, a row of the display page: low, medium, high in turn.
  own->graphicsQuality =
      display_ui::Row(e, reading.get(), "graphicsQuality", 4, "Graphics 画质", [own] { own->NextGraphicsQuality(); });
  own->shareUsageData = ValueRow(
      e, dialog, "shareUsageData", -860, "Share usage data 分享使用数据",
      [own] { own->ToggleShareUsageData(); }, true);
}

// The weapon screen of a store card's gun, on that gun; its back leads to the store again. With
// no hunt chosen yet its HUNT takes the Campaign's current level rather than a scene of nothing.
void OpenGunScreen(MenuHandler* m, LevelsHandler* levels, WeaponsHandler* weapons, bool sniper, int gun) {
  const std::string scene = store::Get(keys::Load_Scene);
  if (levels && (scene.empty() || !m->engine().scenes().Find(scene))) {
    levels->SetMode(Mode::Campaign);
    levels->SetScene(Mode::Campaign, std::max(1, CurrentLevel(Mode::Campaign, 1)));
  }
  m->HideAllMenus();
  m->selectedMenu = sniper ? Selected_Menu::WeaponSelectionSniper : Selected_Menu::WeaponSelectionOther;
  m->SelectedMenu(m->selectedMenu);
  if (!weapons) return;
  weapons->Select_Gun(sniper ? Armoury::Sniper : Armoury::Other, gun);
  for (auto& back : weapons->btnBack)
    if (auto* open = back ? back->GetComponent<OpenMenu>() : nullptr)
      open->openMenu = Selected_Menu::StoreMenu;
}

// One gun per page of a pager, with the page icons below and previous/next buttons.
GameObject* BuildGunPager(MenuParts& p, GameObject* parent, const std::string& name, WeaponsData& data,
                          bool sniper) {
  eng::Engine& e = p.e;
  auto* group = flow_ui::Group(e, name, parent, false);
  auto* view =
      Box(e, name + "Pager", group, {0.5f, 0.5f}, {0, 40}, {900, 520}, kPanelLight, "rounded")->gameObject();
  view->AddComponent<eng::Mask>();
  auto* content = e.CreateObject("Content", view);
  eng::RectOf(content).Place({0.5f, 0.5f}, {0, 0}, {900, 520});
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->content = &eng::RectOf(content);
  scroll->vertical = false;
  scroll->inertia = false;
  auto* pager = view->AddComponent<ScrollSnapRect2>();
  auto* cards = group->AddComponent<StoreGunCards>();
  cards->data = &data;
  cards->lockedColor = kCoin;
  cards->ownedColor = kCream;
  cards->inUseColor = kGreen;
  int count = int(data.weaponData.size());
  for (int k = 0; k < count; ++k) {
    auto* page = e.CreateObject("page_" + std::to_string(k), content);
    eng::RectOf(page).Place({0.5f, 0.5f}, {0, 0}, {900, 520});
    menu_icons::Make(e, "icon", page, sniper ? Icon::Rifle : Icon::Pistol, {0.5f, 0.5f}, {-110, 70}, 260,
                     kAmber);
    const auto* w = data.Gun(k);
    Text(e, "name", page, w ? w->name : "", 50, {0.5f, 0}, {0, 130}, {860, 70});
    cards->prices.push_back(Text(e, "price", page, "", 40, {0.5f, 0}, {0, 60}, {860, 60}));
    // The card leads to the gun on its weapon screen, to buy it or take it.
    Btn(
        e, "btnView", page, "VIEW  查看", {0.5f, 0.5f}, {250, 70}, {240, 100},
        [m = p.menu, levels = p.levels, weapons = p.weapons, sniper, k] {
          OpenGunScreen(m, levels, weapons, sniper, k);
        },
        kAmber, kAmberDark);
  }
  cards->Refresh();
  auto* icons = e.CreateObject("pageSelectionIcons", group);
  eng::RectOf(icons).Place({0.5f, 0.5f}, {0, -260}, {60.0f * float(count), 50});
  for (int k = 0; k < count; ++k) {
    auto* dot = Box(e, "dot_" + std::to_string(k), icons, {0, 0.5f}, {30 + 60.0f * float(k), 0}, {24, 24},
                    kCream, "dot_small");
    dot->raycastTarget = false;
  }
  pager->pageSelectionIcons = icons;
  pager->unselectedPage = "dot_small";
  pager->selectedPage = "dot_large";
  pager->prevButton = Btn(e, name + "Prev", group, "", {0.5f, 0.5f}, {-540, 40}, {120, 160}, nullptr, kAmber,
                          kAmberDark, Icon::Back)
                          ->gameObject();
  pager->nextButton = Btn(e, name + "Next", group, "", {0.5f, 0.5f}, {540, 40}, {120, 160}, nullptr, kAmber,
                          kAmberDark, Icon::Next)
                          ->gameObject();
  Text(e, "hint", group, "Choose and buy guns before each hunt  出发前选择武器", 30, {0.5f, 0.5f}, {0, -330},
       {1100, 50}, kMuted);
  return group;
}

void BuildStore(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  StoreHandler* st = p.store;
  auto* panel = Screen(e, m, "storeMenu", p.panels, "STORE  商店", Selected_Menu::MainMenu);
  m->storeMenu = panel;
  struct Tab {
    StoreHandler::Tabs tab;
    const char* caption;
    Icon icon;
  };
  const Tab tabs[] = {{StoreHandler::Tabs::WatchVideo, "FREE COINS 免费", Icon::Video},
                      {StoreHandler::Tabs::SniperRifles, "RIFLES 步枪", Icon::Rifle},
                      {StoreHandler::Tabs::OtherGuns, "GUNS 枪械", Icon::Pistol}};
  auto* highlight = panel->AddComponent<StoreTabHighlight>();
  highlight->selectedColor = {0.22f, 0.34f, 0.24f, 1};
  highlight->selectedTextColor = kAmber;
  highlight->plainColor = kPanelLight;
  highlight->plainTextColor = kCream;
  for (int i = 0; i < 3; ++i) {
    std::string tabName = StoreHandler::TabName(tabs[i].tab);
    auto* tab = Btn(
        e, "tab" + tabName, panel, tabs[i].caption, {0, 1}, {240, -280 - 170.0f * float(i)}, {400, 140},
        [st, tabName] { st->OpenPanel(tabName); }, kPanelLight, kCream, tabs[i].icon);
    highlight->tabs.push_back(tab->gameObject()->GetComponent<eng::Image>());
  }
  auto* area = Box(e, "tabArea", panel, {0.5f, 0.5f}, {230, -60}, {1360, 820}, kPanel)->gameObject();

  auto* video = flow_ui::Group(e, "watchVideoPanel", area);
  menu_icons::Make(e, "coinIcon", video, Icon::Coin, {0.5f, 0.5f}, {0, 180}, 240, kCoin);
  auto* amount = Text(e, "amount", video, "+300 COINS  金币", 72, {0.5f, 0.5f}, {0, -10}, {1100, 100}, kCoin);
  amount->fontStyle = eng::FontStyle::Bold;
  auto* body = Text(e, "body", video, "Watch a short video to earn 300 coins\n观看短视频获得300金币", 40,
                    {0.5f, 0.5f}, {0, -120}, {1200, 120}, kCream);
  auto* watch = Btn(
      e, "btnWatchVideo", video, "WATCH  观看", {0.5f, 0.5f}, {0, -280}, {460, 140},
      [m] { m->ShowRewardedAds(); }, kGreen, kCream, Icon::Video);
  // A low-end device is never sent a video: no WATCH that could never play, but the way to coins.
  if (AdsManager::Instance && AdsManager::Instance->IsLowDevice()) {
    watch->gameObject()->SetActive(false);
    amount->gameObject()->SetActive(false);
    body->text = "No videos on this device: win hunts to earn coins\n此设备不提供视频：赢得狩猎获得金币";
  }
  st->watchVideoPanel = video;
  st->sniperRiflesPanel = BuildGunPager(p, area, "sniperRiflesPanel", p.arsenal.sniperGunsData, true);
  st->otherGunsPanel = BuildGunPager(p, area, "otherGunsPanel", p.arsenal.otherGunsData, false);
  highlight->panels = {st->watchVideoPanel, st->sniperRiflesPanel, st->otherGunsPanel};
}

void BuildQuit(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  GameObject* dialog = nullptr;
  auto* quit = Popup(e, "quitMenu", p.panels, {1100, 620}, "LEAVE THE SAFARI?",
                     "The dinosaurs will wait for you.\n确定要离开吗？", &dialog);
  m->quitMenu = quit;
  Btn(
      e, "btnQuitYes", dialog, "QUIT  退出", {0.5f, 0}, {-220, 110}, {380, 130}, [m] { m->_Quit(); }, kRed,
      kCream, Icon::Power);
  MenuBtn(e, m, "btnQuitNo", dialog, "STAY  继续", Selected_Menu::MainMenu, {0.5f, 0}, {220, 110}, {380, 130},
          kGreen, kCream)
      ->gameObject()
      ->AddComponent<eng::BackButton>();
}

void BuildPopups(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  struct NewMode {
    Mode mode;
    eng::Ref<GameObject> MenuHandler::*field;
    const char* name;
  };
  const NewMode news[] = {
      {Mode::TrophyHunt, &MenuHandler::newModeOpen_Survival, "newModeOpen_Survival"},
      {Mode::Adventure, &MenuHandler::newModeOpen_Adventure, "newModeOpen_Adventure"},
      {Mode::Safari, &MenuHandler::newModeOpen_Safari, "newModeOpen_Safari"},
      {Mode::SafariEscape, &MenuHandler::newModeOpen_SafariEscape, "newModeOpen_SafariEscape"},
      {Mode::DailyMission, &MenuHandler::newModeOpen_DailyMission, "newModeOpen_DailyMission"},
      {Mode::DailyMissionMenu, &MenuHandler::newModeOpen_DailyMissionMenu, "newModeOpen_DailyMissionMenu"},
  };
  for (auto& n : news) {
    ModeLook look = LookOf(n.mode);
    GameObject* dialog = nullptr;
    auto* popup =
        Popup(e, n.name, p.popups, {1100, 620}, "NEW MODE!  新模式已解锁",
              std::string(look.title) + "  " + look.chinese + "\nNew hunts are waiting for you.", &dialog);
    m->*n.field = popup;
    Mode mode = n.mode;
    if (mode == Mode::DailyMissionMenu) {
      CloseBtn(e, popup, dialog, std::string(n.name) + "Ok", "OK  好的");
    } else {
      CloseBtn(e, popup, dialog, std::string(n.name) + "Later", "LATER  稍后", -220);
      Btn(
          e, std::string(n.name) + "Play", dialog, "PLAY  开始", {0.5f, 0}, {220, 100}, {340, 120},
          [m, mode, popup] {
            popup->SetActive(false);
            m->Check_Mode(mode);
          },
          kGreen, kCream);
    }
  }
  GameObject* dialog = nullptr;
  auto* got = Popup(e, "gotCoinReward", p.popups, {1000, 600}, "+300 COINS  金币",
                    "Thanks for watching!\n感谢观看！", &dialog);
  // The coin between the title and the thanks, clear of both.
  menu_icons::Make(e, "coinIcon", dialog, Icon::Coin, {0.5f, 0.5f}, {0, 85}, 110, kCoin);
  eng::RectOf(dialog->transform().GetChild(2).gameObject()).anchoredPosition = {0, -50};
  CloseBtn(e, got, dialog, "gotCoinRewardOk", "OK  好的");
  m->gotCoinReward = got;
  auto* poor = Popup(e, "alertNotEnoughCoins", p.popups, {1100, 600}, "NOT ENOUGH COINS  金币不足",
                     "Win hunts or watch a video in the store.\n赢得狩猎或在商店观看视频。", &dialog);
  CloseBtn(e, poor, dialog, "alertNotEnoughCoinsOk", "OK  好的", -220);
  MenuBtn(e, m, "alertNotEnoughCoinsStore", dialog, "STORE  商店", Selected_Menu::StoreMenu, {0.5f, 0},
          {220, 100}, {340, 120}, kGreen, kCream, std::nullopt, [poor] { poor->SetActive(false); });
  m->alertNotEnoughCoins = poor;

  // The ad break's curtain, above everything.
  auto* curtain = flow_ui::FullPanel(e, "adBreak", p.popups, {0.01f, 0.02f, 0.02f, 0.94f}, false);
  Text(e, "title", curtain, "ADVERTISEMENT  广告", 64, {0.5f, 0.5f}, {0, 60}, {1200, 100}, kAmber);
  Text(e, "body", curtain, "The hunt goes on after a short break.  短暂休息后继续。", 40, {0.5f, 0.5f},
       {0, -40}, {1500, 70}, kCream);
  m->adBreak = curtain;
}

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
  link->openDailyMission = [lv](int level) { lv->OpenLevel(Mode::DailyMissionMenu, level); };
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
  DailyReward* reward = reward_panels::Build(p.e, hosts).dailyReward;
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

void BuildMenuScene(eng::Engine& engine) { BuildMenu(engine, false); }
void BuildMenu1GBScene(eng::Engine& engine) { BuildMenu(engine, true); }

}  // namespace game
