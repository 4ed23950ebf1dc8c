#pragma once
// The only way into the free-mission list is the timed free reward. The mode menu's card claims
// a ready reward, goes back to the mission a reward chose and the player has not won yet, or
// shows the time left with the video that skips the wait. The list opens that one mission.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "rewards/my_time_reward_script.h"
#include "rewards/reward_menu.h"

class FreeMissionGate : public eng::Component {
  ENG_COMPONENT(FreeMissionGate)
 public:
  eng::Ref<MyTimeRewardScript> timeReward;
  eng::Ref<rewards::RewardMenu> menu;
  eng::Ref<rewards::RewardLevels> levels;
  std::vector<eng::Ref<eng::GameObject>> missions;  // the list's buttons; child 2 is the lock mark
  eng::Ref<eng::Text> cardText;                     // the card's line under its title
  eng::Ref<eng::GameObject> waitNotice;             // shown when the card is pressed during the wait
  eng::Ref<eng::Text> waitText;

  FreeMissionGate();
  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // The card: claim, go back to the waiting mission, or say how long to wait.
  void PressCard();
  // The timed reward chose a mission: it stays open until it is won.
  static void Chosen();
  static bool Waiting();
  // Selects the waiting mission and shows the list with it alone open.
  void OpenList();
  // Locks every mission but the waiting one.
  void ShowChosenOnly();
  // What the card and the notice say now.
  std::string CardLine() const;

 private:
  bool Ready() const { return timeReward && !timeReward->TimeRun; }
};
