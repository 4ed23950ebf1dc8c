/*
 * Lays out the screen for picking a mode as cards in two rows of four, each described by LookOf,
 * Info and MenuInfo for its mode. One pass of the loop settles a card's parent, name and tap
 * action, then its picture and texts, and for a mode with a lock name also a lock mark and a
 * notice. Those lockable cards and notices end up in ModeHandler's fields, while the panel and the
 * group of other modes go to MenuHandler, so p.menu and p.modes must be set before the call.
 * Unless the menu is light, a hint pointing at Campaign is added last.
 */
#include "state/menu_modes.h"

#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/gameplay_preview.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/mode_handler.h"
#include "frontend/open_menu.h"
#include "frontend/store_handler.h"
#include "menu_parts_internal.h"
#include "platform/ui/event_system.h"
#include "scenes/flow_ui.h"
#include "scenes/hud_layout.h"
#include "scenes/level_content.h"
#include "scenes/menu_icons.h"
#include "services/analytics_manager.h"

namespace game::menu_ui {

void BuildModeMenu(MenuParts& p) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  auto* panel = Screen(e, m, "modeMenu", p.panels, "SELECT MODE  选择模式", Selected_Menu::MainMenu);
  m->modeMenu = panel;
  // Campaign's card hangs on the panel itself and the rest go in this group, so the rest can be
  // shown or hidden together while Campaign stays.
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
    // Columns are 430 apart around the centre: i = 0 gives x = -645 and i = 3 gives 645, while i =
    // 5 is the second card of the lower row at (-215, -230). Cards of 400 by 360 leave gaps of 30
    // across and 40 down.
    float x = (float(i % 4) - 1.5f) * 430, y = i < 4 ? 170 : -230;
    bool lockable = mi.lockName != nullptr;
    std::string name = lockable ? "" : std::string("btn") + info.name;
    GameObject* parent = mode == Mode::Campaign ? panel : others;
    std::function<void()> press;
    Selected_Menu target = Selected_Menu(mi.levelSelectionState);
    if (lockable) {
      // Captures m and mode by value. p is a local of BuildMenu and is gone by the time a card is
      // tapped, so no handler here may hold on to it.
      press = [m, mode] { m->Check_Mode(mode); };
    } else if (mode != Mode::DailyMissionMenu) {  // the free mission's card goes through its reward
      press = [m] { m->Choose_Menu(); };
    }
    // Lockable cards are named after the ModeHandler fields.
    const char* fieldName = mode == Mode::Adventure      ? "adventureMode"
                            : mode == Mode::TrophyHunt   ? "survivalMode"
                            : mode == Mode::Safari       ? "safariMode"
                            : mode == Mode::SafariEscape ? "safariEscapeMode"
                            : mode == Mode::DailyMission ? "DailyMissionMode"
                                                         : nullptr;
    // A lockable card has an empty name up to here and relies on the table above for one. A new
    // lockable mode needs an entry there as well as a case in the switch below.
    if (fieldName) name = fieldName;
    auto* card = Box(e, name, parent, {0.5f, 0.5f}, {x, y}, {400, 360},
                     lockable ? kLocked : eng::colors::kWhite, "rounded_button");
    auto* b = card->gameObject()->AddComponent<eng::Button>();
    if (press) b->onClick.AddListener(press);
    // Choose_Menu takes no argument, so the destination sits on the card as an OpenMenu component.
    // Lockable cards do without it because Check_Mode is handed the mode.
    if (press && !lockable) card->gameObject()->AddComponent<OpenMenu>()->openMenu = target;
    // The band's centre is 105 below the card's top and it is 190 high, so it covers 10 to 200
    // from the top and leaves the lower 160 for the three lines of text.
    auto* band = Box(e, "band", card->gameObject(), {0.5f, 1}, {0, -105}, {370, 190}, look.color, "rounded");
    band->raycastTarget = false;
    menu_icons::Make(e, "icon", band->gameObject(),
                     mode == Mode::AnimalHunt || mode == Mode::TrophyHunt           ? Icon::Creature
                     : mode == Mode::Safari                                         ? Icon::Pistol
                     : mode == Mode::DailyMission || mode == Mode::DailyMissionMenu ? Icon::Star
                                                                                    : Icon::Rifle,
                     {0.5f, 0.5f}, {0, 0}, 150, kCream);  // opaque: the pieces overlap
    auto* t = Text(e, "title", card->gameObject(), look.title, Size(Type::Heading), {0.5f, 0}, {0, 118},
                   {380, 60}, {0.1f, 0.1f, 0.08f, 1});
    t->fontStyle = eng::FontStyle::Bold;
    Text(e, "chinese", card->gameObject(), look.chinese, Size(Type::Body), {0.5f, 0}, {0, 70}, {380, 48},
         {0.2f, 0.2f, 0.16f, 1});
    // The floor of 1 keeps a mode without progress from reading "Level 0": with 20 levels and
    // nothing unlocked the card says "Level 1 / 20".
    std::string progress = mode == Mode::DailyMissionMenu
                               ? "From the timed reward"
                               : "Level " + std::to_string(std::max(1, HighestUnlocked(mode, 1))) + " / " +
                                     std::to_string(info.levelCount);
    Text(e, "progress", card->gameObject(), progress, Size(Type::Caption), {0.5f, 0}, {0, 28}, {380, 40},
         {0.25f, 0.25f, 0.2f, 1});
    if (lockable) {
      auto* lock =
          menu_icons::Make(e, "lockMark", card->gameObject(), Icon::Lock, {1, 1}, {-50, -50}, 70, kCream);
      // Set once, from the state at build time; a mode that opens while the menu is up needs its
      // mark switched off elsewhere.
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
      // TrophyHunt is kept under the survival names, in the card's name, the notice's name and
      // these fields alike.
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
    // Campaign's right edge is at -645 + 200 = -445, and this box, 700 wide around -80, begins at
    // -430, so the arrow at its left end stands right beside that card.
    eng::RectOf(hint).Place({0.5f, 0.5f}, {-80, 170}, {700, 120});
    menu_icons::Make(e, "arrow", hint, Icon::Back, {0, 0.5f}, {60, 0}, 90, kAmber);
    Text(e, "Text", hint, "Start with the Campaign\n从战役开始", Size(Type::Body), {0.5f, 0.5f}, {60, 0},
         {560, 110}, kAmber);
    hint->SetActive(false);
    // Joins the list that also holds the play button's hint; the light menu adds neither.
    p.menu->onboardingElements.push_back(hint);
  }
}

}  // namespace game::menu_ui
