/*
 * Runs the daily calendar and grants the day's wheel spin, with its progress held in the store.
 * OnStart calls checkReward, which compares the stored date with today and has giveGift open the
 * panel on the day to claim. claimReward then pays that day, moves LastTaken on and saves.
 * LastTaken is the next day to offer, counted from 1, and a missed date does not reset it.
 */
#include "rewards/daily_reward.h"


#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/device/clock.h"
#include "platform/ui/shine_effect.h"
#include "rewards/prize_commit.h"
#include "rewards/reward_dates.h"
#include "rewards/reward_prizes.h"
#include "rewards/sw_manager.h"
#include "services/analytics.h"
#include "state/progress_store.h"

namespace {

// What a day pays, and the message claimReward shows once it is paid.
struct DayPrize {
  rewards::Prize prize;
  const char* text;
};
// Day d at d - 1.
const DayPrize kDayPrizes[DailyReward::kDays] = {
    {{1000, -1, false, -1}, "你获得了 1000 金钱!"},
    {{0, 0, true, 4}, "你解锁了 M24 皮肤!"},
    {{0, 4, true, 2}, "你解锁了 M1-10 免费皮肤!"},
    {{0, 1, false, 1}, "你解锁了 CheyTac 皮肤!"},
    {{0, 2, true, -1}, "你解锁了 M24 狙击枪!"},
    {{0, 3, true, 2}, "你解锁了 莫辛狙击枪皮肤!"},
    {{0, 5, true, 2}, "你解锁了 Steyr Scout 狙击枪免费皮肤!"},
};

}  // namespace

ENG_STATIC_FIELDS(DailyReward) { v.Visit("gameStart", DailyReward::gameStart); }

DailyReward::DailyReward() {
  Expose("claimReward", [this](int a) { claimReward(a); });
  Expose("checkReward", [this] { checkReward(); });
  Expose("backRewardBtn", [this] { backRewardBtn(); });
  Expose("onSubreward", [this] { onSubreward(); });
  Expose("openSpinPanel", [this] { openSpinPanel(); });
  Expose("closeSpinPanel", [this] { closeSpinPanel(); });
  Expose("updateCoinText", [this] { updateCoinText(); });
  Expose("giveGift", &DailyReward::giveGift);
}

// sniperGunsData is not visited, so other code has to set it before a prize that needs the
// inventory is claimed.
void DailyReward::VisitFields(eng::FieldVisitor& v) {
  v.Visit("rewards", rewards);
  v.Visit("shine", shine);
  v.Visit("rewardsubPanel", rewardsubPanel);
  v.Visit("dailyrewardPanel", dailyrewardPanel);
  v.Visit("rewardsound", rewardsound);
  v.Visit("dayy", dayy);
  v.Visit("coinss", coinss);
  v.Visit("dailyspin", dailyspin);
  v.Visit("dailyspinBtn", dailyspinBtn);
  v.Visit("saveDataBase", saveDataBase);
  v.Visit("weaponCustomizeHandler", weaponCustomizeHandler);
  v.Visit("gotReward", gotReward);
  v.Visit("menuHandlerRef", menuHandlerRef);
}

void DailyReward::OnCreate() {
  if (!instance) instance = this;
}

void DailyReward::OnStart() {
  if (store::Get(keys::ShowReward) == 1 && !gameStart) {
    eng::CatchAll([&] {
      if (!store::Has(keys::PlayDate)) {
        // checkReward reads both keys, so the first check needs them written beforehand; it then
        // offers day 1.
        store::Set(keys::PlayDate, rewards::PlayDateText(eng::Clock::UtcTicks()));
        store::Set(keys::LastTaken, 1);
      }
      checkReward();
      // Set after the check, so an exception in checkReward leaves it false and a later OnStart
      // can try again.
      gameStart = true;
    });
  }
  // Kept apart from the calendar check so that a failure there does not cost the player the spin.
  // It also runs on later starts, when gameStart skips the check.
  eng::CatchAll([&] {
    if (store::Get(keys::DaySpinTaken) == 0) GrantSpin();
    menuHandlerRef->SpinNotiCheck();
  });
}

// Sets the count to 1 instead of adding, so the grants from checkReward and OnStart in one start
// do not stack.
void DailyReward::GrantSpin() {
  SWManager::numOfDraws = 1;
  menuHandlerRef->SetSpinRemaining(1);
  store::Set(keys::SpinAvailable, 1);
}

void DailyReward::checkReward() {
  eng::DateTime now = eng::Clock::Now();
  std::string stored = store::Get(keys::PlayDate);
  auto played = rewards::ReadPlayDate(stored);
  // Nothing else ever rewrites the date: left unreadable, it would close the calendar and the
  // daily spin for good. Count it as a new day, which writes it afresh.
  if (!played) eng::Log::Warning("\"PlayDate\" cannot be read (\"" + stored + "\"); counted as a new day");
  int lastTaken = store::Get(keys::LastTaken);
  // Either direction: a clock set back is a new day too.
  if (!played || !rewards::SameDate(now, *played)) {
    store::Set(keys::PlayDate, rewards::PlayDateText(eng::Clock::UtcTicks()));
    store::Set(keys::DayRewardTaken, 0);
    store::Set(keys::DaySpinTaken, 0);
    GrantSpin();
    menuHandlerRef->SpinNotiCheck();
    giveGift(lastTaken);
    return;
  }
  if (store::Get(keys::DaySpinTaken) == 1) return;
  GrantSpin();
  if (store::Get(keys::DayRewardTaken) == 1) return;
  // Same date and prize unclaimed: LastTaken moves on a claim alone, so the same day is offered
  // again.
  giveGift(lastTaken);
}

// Shows the offer and pays nothing; claimReward does that.
void DailyReward::giveGift(int index) {
  dayy = index;
  dailyrewardPanel->SetActive(true);
  for (auto& r : rewards)
    if (r) r->SetActive(false);
  // Index 0 counts as day 1, so 0 and 1 both give slot 0 and 7 gives slot 6. After the last claim
  // index is 8, and slot 7 is past the seven controls.
  int slot = (index == 0 ? 1 : index) - 1;
  // After the seventh claim there is no eighth day: the panel shows no claim control.
  if (slot < 0 || slot >= int(rewards.size())) return;
  rewards[std::size_t(slot)]->SetActive(true);
  // Just the offered day's tile shines. Its effect is added if missing, and effects on other tiles
  // are stopped, so a tile lit by an earlier call goes dark.
  for (std::size_t k = 0; k < shine.size(); ++k) {
    auto* effect = shine[k] ? shine[k]->GetComponent<eng::ShineEffect>() : nullptr;
    if (!effect && int(k) == slot) effect = shine[k]->AddComponent<eng::ShineEffect>();
    if (!effect) continue;
    if (int(k) != slot) {
      effect->Stop();
      continue;
    }
    effect->interval = 0.5f;
    effect->width = 0.5f;
    effect->Play(true);
  }
}

void DailyReward::claimReward(int day) {
  eng::CatchAll([&] {
    const DayPrize& p = eng::At(kDayPrizes, long(day) - 1);
    // Everything the claim touches must be there before anything is paid.
    eng::GameObject* control = eng::At(rewards, long(day) - 1);
    eng::Need(control, "claim control");
    eng::Need(gotReward.get(), "gotReward");
    eng::Need(rewardsubPanel.get(), "rewardsubPanel");
    // A day that pays coins alone can be claimed without these two.
    if (p.prize.NeedsInventory()) {
      eng::Need(sniperGunsData, "sniperGunsData");
      eng::Need(saveDataBase.get(), "saveDataBase");
    }
    // Both keys are set before the save below so that they are stored together with the prize.
    // Claiming day 3 stores 4, and DayRewardTaken keeps the calendar closed for the rest of the
    // date.
    store::Set(keys::LastTaken, day + 1);
    store::Set(keys::DayRewardTaken, 1);
    rewards::PayPrize(p.prize, sniperGunsData);
    // Coins, keys and inventory reach disk as one; day 1 touches no inventory.
    if (p.prize.NeedsInventory()) {
      rewards::CommitPrize(*saveDataBase);
      rewards::ShowSkinsWon(weaponCustomizeHandler.get());
    } else {
      updateCoinText();
      store::Flush();
    }
    gotReward->text = p.text;
    control->SetActive(false);
    // The sound has its own guard, so a failure in it does not keep the result panel from opening.
    eng::CatchAll([&] { rewardsound->Play(); });
    rewardsubPanel->SetActive(true);
  });
}

// Reads the total from the store, so it has to run after the prize is paid.
void DailyReward::updateCoinText() {
  std::string coins = std::to_string(store::Get(keys::Coins));
  for (auto& t : coinss)
    if (t) t->text = coins;
}

// Closes the calendar without claiming; the stored day stays as it was.
void DailyReward::backRewardBtn() {
  eng::CatchAll([&] { dailyrewardPanel->SetActive(false); });
}

// Leaves the result panel and the calendar behind it in one step.
void DailyReward::onSubreward() {
  eng::CatchAll([&] {
    rewardsubPanel->SetActive(false);
    dailyrewardPanel->SetActive(false);
  });
}

void DailyReward::openSpinPanel() {
  eng::CatchAll([&] {
    dailyspin->SetActive(true);
    services::Show_AnalyticsEvent("Spin_Wheel");
  });
}

// Hides the wheel without touching DaySpinTaken, so closing it does not use up the spin.
void DailyReward::closeSpinPanel() {
  eng::CatchAll([&] { dailyspin->SetActive(false); });
}
