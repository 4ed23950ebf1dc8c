/*
 * Ties the mode menu's free-mission card and list to the one mission chosen by the timed reward.
 * The waiting flag and the mission number live in the progress store and are read afresh on each
 * use, so the card follows changes made elsewhere. The card's text and its press test the same
 * states in the same order: waiting, ready, then counting down.
 */
#include "rewards/free_mission_gate.h"

#include <cstdio>

#include "platform/core/errors.h"
#include "platform/device/clock.h"
#include "state/progress_store.h"

namespace {

// Negative time shows as zero and part seconds are dropped: 37,259,999,999 ticks give 3725 s, so
// "1:02:05".
std::string TimeLeft(std::int64_t ticks) {
  long seconds = long(std::max<std::int64_t>(0, ticks) / eng::kTicksPerSecond);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return buf;
}

}  // namespace

FreeMissionGate::FreeMissionGate() {
  Expose("PressCard", [this] { PressCard(); });
  Expose("OpenList", [this] { OpenList(); });
}

void FreeMissionGate::VisitFields(eng::FieldVisitor& v) {
  v.Visit("timeReward", timeReward);
  v.Visit("missions", missions);
  v.Visit("cardText", cardText);
  v.Visit("waitNotice", waitNotice);
  v.Visit("waitText", waitText);
}

void FreeMissionGate::Chosen() { store::Set(keys::FreeMissionWaiting, 1); }
bool FreeMissionGate::Waiting() { return store::Get(keys::FreeMissionWaiting, 0) == 1; }

void FreeMissionGate::OnStart() { ShowChosenOnly(); }

std::string FreeMissionGate::CardLine() const {
  if (Waiting())
    return "Mission " + std::to_string(store::Get(keys::LevelDailyMissionMenu, 1)) + " is waiting";
  if (Ready() || !timeReward) return "Ready: claim your mission";
  return "Next in " + TimeLeft(timeReward->remainingTime);
}

void FreeMissionGate::OnUpdate() {
  eng::CatchAll([&] {
    std::string line = CardLine();
    if (cardText && cardText->text != line) cardText->text = line;
    if (waitNotice && waitNotice->activeSelf() && waitText && timeReward) {
      // The wait ran out while the notice was up: the card now claims.
      if (Ready() || Waiting()) {
        waitNotice->SetActive(false);
        return;
      }
      std::string left = "The next free mission opens in " + TimeLeft(timeReward->remainingTime) + ".";
      if (store::Get(keys::LowEndDevice) != 1) left += "\nWatch a video to play it now.";
      if (waitText->text != left) waitText->text = left;
    }
  });
}

void FreeMissionGate::PressCard() {
  eng::CatchAll([&] {
    if (Waiting()) {
      OpenList();
    } else if (Ready()) {
      // The claim chooses the mission (and may show its advert break); the list then opens it.
      eng::Need(timeReward.get(), "timeReward").ClickOnClaimReward();
      OpenList();
    } else {
      eng::Need(waitNotice.get(), "waitNotice").SetActive(true);
      // Fills in the notice within this same frame instead of leaving old wording up until the
      // next update.
      OnUpdate();
    }
  });
}

void FreeMissionGate::OpenList() {
  eng::CatchAll([&] {
    // ClickOnClaimReward catches its own errors, so a press can get here after a failed claim;
    // with no mission waiting the list stays shut.
    if (!Waiting()) return;
    ShowChosenOnly();
    eng::Need(menu.get(), "menu").OpenFreeMissionList();
    // Chosen again on the list, whatever another list chose during this visit.
    eng::Need(levels.get(), "levels").OpenLevel_DailyMissionMenu(store::Get(keys::LevelDailyMissionMenu, 1));
  });
}

void FreeMissionGate::ShowChosenOnly() {
  // Missions count from 1, so 0 matches no button and locks them all; a chosen 3 opens index 2.
  int chosen = Waiting() ? store::Get(keys::LevelDailyMissionMenu, 0) : 0;
  for (std::size_t k = 0; k < missions.size(); ++k) {
    // Caught per button, so one that lacks its parts does not stop the rest from being set.
    eng::CatchAll([&] {
      bool open = int(k) + 1 == chosen;
      eng::GameObject& b = *missions[k];
      eng::Need(b.GetComponent<eng::Button>(), "mission button").interactable = open;
      b.transform().GetChild(2).gameObject()->SetActive(!open);
    });
  }
}
