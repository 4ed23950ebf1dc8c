/*
 * Connects a FreeMissionGate to the menu: its card, its claim button, its mission buttons and a
 * wait popup built here. The card's press goes to PressCard and the claim button to OpenList,
 * while the link carries the callback that swaps the main menu for the mission list. The daily
 * mission menu's level list, the mode menu and the popup parent must already exist, since they are
 * read here and not created.
 */
#include <string>

#include "menu_parts_internal.h"
#include "rewards/free_mission_gate.h"
#include "scenes/reward_panels.h"
#include "state/progress_store.h"

namespace game::menu_ui {

void BuildFreeMissionGate(MenuParts& p, GameObject* controller, MyTimeRewardScript* timeReward,
                          reward_panels::RewardMenuLink* link) {
  eng::Engine& e = p.e;
  MenuHandler* m = p.menu;
  link->openFreeMissionList = [m, lv = p.levels] {
    // The list is the state now: nothing of the main menu stays under it.
    LeaveMainMenuFor(m, Selected_Menu::levelSelectionDailyMissionsMenu);
    m->HideAllMenus();
    m->SelectedMenu(m->selectedMenu);
    lv->ShowLevelWhole(Mode::DailyMissionMenu, store::Get(keys::LevelDailyMissionMenu, 1));
  };
  auto* gate = controller->AddComponent<FreeMissionGate>();
  gate->timeReward = timeReward;
  gate->menu = link;
  gate->levels = link;
  // Copied in list order, so missions[k] is level k + 1; a button added to the list later would
  // not reach the gate.
  for (auto& b : p.levels->Levels(Mode::DailyMissionMenu)) gate->missions.push_back(b);

  auto* card = m->modeMenu->transform().Find("otherModes/btnDailyMissionMenu");
  if (card) {
    card->gameObject()->GetComponent<eng::Button>()->onClick.AddListener([gate] { gate->PressCard(); });
    if (auto* line = card->Find("progress")) gate->cardText = line->gameObject()->GetComponent<eng::Text>();
  }
  if (auto* hint = m->levelSelectionDailyMissionsMenu->transform().Find("hint"))
    hint->gameObject()->GetComponent<eng::Text>()->text = "Your free mission  你的免费任务";
  // The claim on the main menu opens the mission it chose.
  timeReward->ClaimButton->onClick.AddListener([gate] { gate->OpenList(); });

  GameObject* dialog = nullptr;
  auto* wait = Popup(e, "freeMissionWait", p.popups, {1200, 620}, "FREE MISSION  免费任务", "", &dialog);
  gate->waitNotice = wait;
  gate->waitText = dialog->transform().Find("body")->gameObject()->GetComponent<eng::Text>();
  const bool video = store::Get(keys::LowEndDevice) != 1;  // low-end devices get no rewarded videos
  // With the video button beside it, OK moves left to -220 to mirror WATCH at 220; alone it sits
  // in the middle.
  CloseBtn(e, wait, dialog, "freeMissionWaitOk", "OK  好的", video ? -220 : 0);
  if (video)
    Btn(
        e, "freeMissionWaitWatch", dialog, "WATCH ▶", {0.5f, 0}, {220, 100}, {340, 120},
        [wait, tr = eng::Ref<MyTimeRewardScript>(timeReward)] {
          // The popup closes first, and if the reward script is gone by then the tap does nothing
          // more.
          wait->SetActive(false);
          if (tr) tr->ClickOnClaimAd();
        },
        kGreen, kCream);
}

}  // namespace game::menu_ui
