/*
 * Creates the dialogs shown over the menu: the quit question, the announcements of newly opened
 * modes, the two coin notices and the curtain for an ad break. Each is stored in a MenuHandler
 * field, through which it can be shown later. Quitting is a menu state with its panel among the
 * others, while the rest live on the popup canvas and are not states. BuildPopups has to run
 * before AddRewards, which passes the curtain on.
 */
#include <optional>
#include <string>

#include "arsenal/arsenal_assets.h"
#include "art/gameplay_preview.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/store_handler.h"
#include "menu_parts_internal.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/event_system.h"
#include "scenes/flow_ui.h"
#include "scenes/level_content.h"
#include "scenes/menu_icons.h"
#include "services/analytics_manager.h"
#include "state/progress_store.h"

namespace game::menu_ui {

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
  // Staying is a move back to the main menu's state, so this is a MenuBtn and not a CloseBtn,
  // which would hide the panel and leave the state at quitting. A gamepad's B also lands here,
  // never on QUIT.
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
    // A pointer to member lets one loop fill a different MenuHandler field for each row.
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
    // Copied so the handler below can capture it by value; the table is gone once this function
    // returns.
    Mode mode = n.mode;
    // The free mission opens only through the timed reward, so its announcement offers no PLAY.
    if (mode == Mode::DailyMissionMenu) {
      CloseBtn(e, popup, dialog, std::string(n.name) + "Ok", "OK  好的");
    } else {
      CloseBtn(e, popup, dialog, std::string(n.name) + "Later", "LATER  稍后", -220);
      Btn(
          e, std::string(n.name) + "Play", dialog, "PLAY  开始", {0.5f, 0}, {220, 100}, {340, 120},
          [m, mode, popup] {
            popup->SetActive(false);
            // The list is the state now, so the main menu behind the popup goes with it.
            LeaveMainMenuFor(m, Selected_Menu(MenuInfo(mode).levelSelectionState));
            // Comes last: the popup is hidden and the state already names this mode's list when
            // the mode is checked.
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
  // Child 2 is the body that Popup made; the coin was appended after it and does not shift the
  // index. The text's centre drops from 20 to -50, and the coin, 110 high around 85, tops out at
  // 140, below the title's edge at 155.
  eng::RectOf(dialog->transform().GetChild(2).gameObject()).anchoredPosition = {0, -50};
  CloseBtn(e, got, dialog, "gotCoinRewardOk", "OK  好的");
  m->gotCoinReward = got;
  // Overwrites dialog, so whatever belongs to the coin reward must be added above this call.
  auto* poor = Popup(e, "alertNotEnoughCoins", p.popups, {1100, 600}, "NOT ENOUGH COINS  金币不足",
                     "Win hunts or watch a video in the store.\n赢得狩猎或在商店观看视频。", &dialog);
  CloseBtn(e, poor, dialog, "alertNotEnoughCoinsOk", "OK  好的", -220);
  // Hides the notice before the move to the store, because a popup is not a panel of the menu's
  // states and would otherwise be left to stay over it.
  MenuBtn(e, m, "alertNotEnoughCoinsStore", dialog, "STORE  商店", Selected_Menu::StoreMenu, {0.5f, 0},
          {220, 100}, {340, 120}, kGreen, kCream, std::nullopt, [poor] { poor->SetActive(false); });
  m->alertNotEnoughCoins = poor;

  // The ad break's curtain, above everything.
  auto* curtain = flow_ui::FullPanel(e, "adBreak", p.popups, {0.01f, 0.02f, 0.02f, 0.94f}, false);
  Text(e, "title", curtain, "ADVERTISEMENT  广告", Size(Type::Title), {0.5f, 0.5f}, {0, 60}, {1200, 100},
       kAmber);
  Text(e, "body", curtain, "The hunt goes on after a short break.  短暂休息后继续。", Size(Type::Body),
       {0.5f, 0.5f}, {0, -40}, {1500, 70}, kCream);
  // The curtain has no button, so whoever shows it must also take it down.
  m->adBreak = curtain;
}

}  // namespace game::menu_ui
