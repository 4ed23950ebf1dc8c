/*
 * Shows the control unless the low-end key is 1, at scene start and whenever the exposed method is
 * invoked.
 */
#include "rewards/rewardbtn_check.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "state/progress_store.h"

RewardbtnCheck::RewardbtnCheck() {
  Expose("RewardBtnCheck", [this] { RewardBtnCheck(); });
}

void RewardbtnCheck::OnStart() { RewardBtnCheck(); }

void RewardbtnCheck::RewardBtnCheck() {
  eng::CatchAll([&] { rewardBtn->SetActive(store::Get(keys::LowEndDevice) != 1); });
}
