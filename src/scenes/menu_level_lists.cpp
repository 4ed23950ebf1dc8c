/*
 * Builds the level selection screen of one mode: a titled panel, a sideways row of level buttons,
 * two paging arrows and a Next button. The panel is stored in MenuHandler; the scroll rect, level
 * buttons and Next button are stored in LevelsHandler, whose methods the clicks then call.
 * Position k in the row, in the button names and in the stored list means level k + 1 throughout.
 */
#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/gameplay_preview.h"
#include "frontend/gun_screen_memory.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/open_menu.h"
#include "frontend/store_handler.h"
#include "menu_parts_internal.h"
#include "platform/ui/event_system.h"
#include "scenes/content_check.h"
#include "scenes/level_content.h"
#include "scenes/menu_icons.h"
#include "state/menu_modes.h"
#include "state/progress_store.h"

namespace game::menu_ui {

namespace {

// A scene outside this list gives an empty label, not an error, so the button simply shows no
// scene name.
const char* SceneLabel(const std::string& scene) {
  if (scene == scenes::kJungleDay) return "DAY 白天";
  if (scene == scenes::kJungleNight) return "NIGHT 夜晚";
  if (scene == scenes::kJungleSnow) return "SNOW 雪地";
  if (scene == scenes::kJungleDesert) return "DESERT 沙漠";
  if (scene == scenes::kSafariEscape) return "ESCAPE 逃脱";
  return "";
}

}  // namespace

// Meant to run once per mode, because the buttons are appended to the handler's list and a second
// run would double them. The level-unavailable popup must be built earlier: MarkUnavailable copies
// its pointers into the click handler.
void BuildLevelList(MenuParts& p, Mode mode) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  LevelsHandler* lv = p.levels;
  const ModeInfo& info = Info(mode);
  ModeLook look = LookOf(mode);
  // The three name tables are indexed by the mode's number, so their order must follow the Mode
  // enum. Too few entries would still compile and leave null names at the end.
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
  // BuildFreeMissionGate finds this text by the name "hint" and rewrites it for the daily mission
  // menu, so the name must stay.
  Text(e, "hint", panel, "Choose a level  选择关卡", Size(Type::Heading), {0.5f, 1}, {0, -220}, {1200, 70},
       kMuted);

  // The list: a masked viewport with one row of level buttons that scrolls sideways.
  auto* view =
      Box(e, kScrollNames[int(mode)], panel, {0.5f, 0.5f}, {0, 20}, {1640, 420}, kPanelLight, "rounded")
          ->gameObject();
  view->AddComponent<eng::Mask>();
  auto* content = e.CreateObject("Content", view);
  constexpr float kStep = 250, kButton = 220;
  int count = info.levelCount;
  auto& crt = eng::RectOf(content);
  // Anchored and pivoted at the left middle, the content starts at the viewport's left edge and
  // grows to the right with the number of levels.
  crt.anchorMin = crt.anchorMax = {0, 0.5f};
  crt.pivot = {0, 0.5f};
  // Ten levels give a width of 2540. The last button is centred at 20 + 2250 + 110 = 2380 and ends
  // at 2490, which leaves 50 free after it.
  crt.sizeDelta = {kStep * float(count) + 40, 400};
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->content = &crt;
  scroll->vertical = false;
  scroll->movementType = eng::MovementType::Clamped;
  lv->ScrollRectOf(mode) = scroll;
  auto& list = lv->Levels(mode);
  for (int k = 0; k < count; ++k) {
    // A fresh variable on each pass, captured by value, so every button opens its own level.
    int level = k + 1;
    auto* b = Btn(
        e, std::string(LevelListName(mode)) + "_" + std::to_string(k), content, "", {0, 0.5f},
        {20 + kStep * float(k) + kButton / 2, 0}, {kButton, kButton * 1.3f},
        [lv, mode, level] { lv->OpenLevel(mode, level); }, look.color, kCream);
    // The number and the scene label come before the lock; another child inserted ahead of it
    // would move the lock from third place.
    auto* num = Text(e, "number", b->gameObject(), std::to_string(level), Size(Type::Display), {0.5f, 0.5f},
                     {0, 20}, {200, 130});
    num->fontStyle = eng::FontStyle::Bold;
    Text(e, "scene", b->gameObject(), SceneLabel(SceneForLevel(mode, level)), Size(Type::Caption), {0.5f, 0},
         {0, 40}, {210, 44}, {1, 1, 1, 0.85f});
    // Third child: the lock mark, shown while the level is locked.
    auto* lock = Box(e, "lock", b->gameObject(), {0.5f, 0.5f}, {0, 0}, {kButton, kButton * 1.3f},
                     {0.05f, 0.06f, 0.05f, 0.72f}, "rounded_button");
    // The mark covers the whole button, so it must let taps through for the button to receive
    // them.
    lock->raycastTarget = false;
    menu_icons::Make(e, "icon", lock->gameObject(), Icon::Lock, {0.5f, 0.5f}, {0, 10}, 110, kCream);
    lock->gameObject()->SetActive(false);
    // Comes after the button is made, since it replaces the OpenLevel click with the notice, and
    // after the lock, so that its mark does not shift the lock's place. The button still joins the
    // list, which keeps the numbering of later levels intact.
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
  // Replaces the 1640 width the viewport was created with.
  eng::RectOf(view).sizeDelta = {1560, 420};
  eng::RectOf(view).anchoredPosition = {0, 20};  // centred between the arrows: clear of both on a 5:3 screen

  // On to the weapon panel; the check picks the stored level when none was tapped this visit.
  auto* next =
      MenuBtn(e, m, kNextNames[int(mode)], panel, "NEXT  下一步", Selected_Menu::WeaponSelectionSniper,
              {1, 0}, {-230, 120}, {400, 140}, kGreen, kCream, Icon::Next, [lv, mode] {
                // The check goes first because the screen chosen below depends on the stored
                // level, with 1 standing in when none is stored.
                lv->CheckForLevel(mode);
                // Trophy Hunt's levels pick their screen themselves.
                auto* open = lv->BtnNext(mode)->GetComponent<OpenMenu>();
                // For the other modes the sniper screen given at creation is only a starting
                // value: each click sets the target again for the current level.
                if (open && mode != Mode::TrophyHunt)
                  open->openMenu = gun_screens::ScreenFor(mode, store::Get(Info(mode).levelKey, 1));
              });
  // The click handler looks this entry up when it runs, not when it is created, so filling it in
  // after the button is made is early enough.
  lv->BtnNext(mode) = next->gameObject();
}

}  // namespace game::menu_ui
