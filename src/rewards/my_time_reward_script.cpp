/*
 * Runs the timed free reward: a countdown from the last claim, then a claim that opens the next
 * mission of the series. While TimeRun is true, OnUpdate works out the time left from the clock
 * and the claim's stamp, so time spent with the app closed counts too; at zero ActivateFreeReward
 * ends the countdown. The claim button and the watched video both end in GiveReward, which moves
 * to the next day, stamps the time, saves and starts the countdown again.
 */
#include "rewards/my_time_reward_script.h"

#include <cstdio>

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/device/clock.h"
#include "platform/ui/shine_effect.h"
#include "rewards/reward_dates.h"
#include "services/network.h"
#include "state/progress_store.h"

ENG_STATIC_FIELDS(MyTimeRewardScript) {
  int wait = int(MyTimeRewardScript::nextFreeTurn);
  v.Visit("nextFreeTurn", wait);
}

MyTimeRewardScript::MyTimeRewardScript() {
  Expose("ClickOnClaimReward", [this] { ClickOnClaimReward(); });
  Expose("ClickOnClaimAd", [this] { ClickOnClaimAd(); });
  Expose("AfterWatchingAd", [this] { AfterWatchingAd(); });
  Expose("ActivateFreeReward", [this] { ActivateFreeReward(); });
  Expose("ShowRewardStatus", [this] { ShowRewardStatus(); });
  Expose("GiveReward", &MyTimeRewardScript::GiveReward);
  Expose("AdBreak", &MyTimeRewardScript::AdBreak);
  Expose("ShowAds", &MyTimeRewardScript::ShowAds);
}

void MyTimeRewardScript::VisitFields(eng::FieldVisitor& v) {
  int left = int(remainingTime / eng::kTicksPerSecond);
  v.VisitReadOnly("remainingTime", left);
  std::string stamp = timeStamp.Iso();
  v.VisitReadOnly("timeStamp", stamp);
  v.Visit("ClaimButton", ClaimButton);
  v.Visit("ClaimVedioAdBtn", ClaimVedioAdBtn);
  v.Visit("RemainingTimeText", RemainingTimeText);
  v.Visit("TimeRun", TimeRun);
  v.Visit("Days", Days);
  v.Visit("CurrentDay", CurrentDay);
  v.Visit("adBreak", adBreak);
  v.Visit("adsManager", adsManager);
}

void MyTimeRewardScript::ShowClaim(bool claim) {
  ClaimButton->gameObject()->SetActive(claim);
  ClaimVedioAdBtn->gameObject()->SetActive(!claim);
}

void MyTimeRewardScript::OnCreate() {
  Instance = this;
  eng::CatchAll([&] {
    // GiveReward sets this key. Before the first claim there is nothing to count from and the
    // reward is ready at once; afterwards the countdown starts as running, and OnUpdate switches
    // to ready if the wait is already over.
    if (store::Get(keys::FirstFreeReward) == 1) {
      TimeRun = true;
      ShowClaim(false);
    } else {
      RemainingTimeText->text = kReady;
      ShowClaim(true);
    }
    CurrentDay = store::Get(keys::CurrentDay);
    ShowRewardStatus();
  });
}

void MyTimeRewardScript::OnEnable() {
  eng::CatchAll([&] {
    // The stored text holds whole seconds only, so a part second left from an earlier stamp must
    // not be added to it.
    stampFraction_ = 0;
    if (!store::Has(keys::TIME_REWARD_KEY)) {
      timeStamp = eng::Clock::Now();
    } else {
      // Text that cannot be read counts as the earliest time there is: the reward is ready.
      timeStamp =
          rewards::ReadTimeRewardText(store::Get(keys::TIME_REWARD_KEY)).value_or(eng::DateTime{1, 1, 1});
    }
    adsManager = AdsManager::Instance;
  });
}

std::string MyTimeRewardScript::CountdownText(std::int64_t left) {
  // Split toward zero. The hours are all of them, not those within a day: with the clock set
  // back more than 24 hours can be left, and "2:00:00" for 26 hours would promise the reward early.
  std::int64_t totalSeconds = left / eng::kTicksPerSecond;
  long hours = long(totalSeconds / 3600), minutes = long(totalSeconds / 60 % 60),
       seconds = long(totalSeconds % 60);
  char buf[64];
  std::snprintf(buf, sizeof buf, "下次免费奖励: %01ld:%02ld:%02ld", hours, minutes, seconds);
  return buf;
}

std::int64_t MyTimeRewardScript::LocalTicksNow(std::int64_t* fraction) {
  std::int64_t utc = eng::Clock::UtcTicks();
  // The zone conversion takes whole seconds, so the part second is split off here and added back
  // after it.
  std::int64_t seconds = utc / eng::kTicksPerSecond, part = utc % eng::kTicksPerSecond;
  if (fraction) *fraction = part;
  return eng::WallClock::UtcToLocal(seconds).TotalSeconds() * eng::kTicksPerSecond + part;
}

void MyTimeRewardScript::OnUpdate() {
  if (!TimeRun) return;
  bool ready = true;
  eng::CatchAll([&] {
    // Local wall time against local wall time, as the device's clock reads.
    std::int64_t stamp = timeStamp.TotalSeconds() * eng::kTicksPerSecond + stampFraction_;
    // A claim at 10:00 with the clock now at 15:30 leaves 24 h less 5.5 h, shown as 18:30:00.
    remainingTime = nextFreeTurn * eng::kTicksPerSecond - (LocalTicksNow(nullptr) - stamp);
    RemainingTimeText->text = CountdownText(remainingTime);
    ready = remainingTime <= 0;
  });
  if (ready) eng::CatchAll([&] { ActivateFreeReward(); });
}

void MyTimeRewardScript::ActivateFreeReward() {
  TimeRun = false;
  RemainingTimeText->text = kReady;
  ShowClaim(true);
  // ClickOnClaimReward switched the button off; without this the next reward could not be claimed.
  ClaimButton->interactable = true;
}

void MyTimeRewardScript::ClickOnClaimReward() {
  eng::CatchAll([&] {
    // Off before anything else, so a second press cannot claim twice.
    ClaimButton->interactable = false;
    RemainingTimeText->text = "";
    GiveReward();
    // The reward is already given and saved, so being offline skips the advert but not the
    // mission.
    if (services::InternetReachable()) AdBreak();
  });
}

void MyTimeRewardScript::ClickOnClaimAd() {
  eng::CatchAll([&] {
    if (services::InternetReachable()) adsManager->ShowRewardedVideoAny(RewardType::TimeReward);
  });
}

void MyTimeRewardScript::AfterWatchingAd() {
  eng::CatchAll([&] {
    ClaimVedioAdBtn->interactable = false;
    TimeRun = false;
    RemainingTimeText->text = "";
    CurrentDay = store::Get(keys::CurrentDay);
    menuHandler->OpenLoadingMenu();
    levelsHandler->CheckForLevel_DailyMissionMenu();
    GiveReward();
  });
}

void MyTimeRewardScript::GiveReward() {
  // Days count from 0 and missions from 1: day 0 opens mission 1, day 6 opens mission 7. Outside
  // that range no mission opens, but the steps below still run.
  if (CurrentDay >= 0 && CurrentDay <= 6) levelsHandler->OpenLevel_DailyMissionMenu(CurrentDay + 1);
  // With 7 tiles a stored 5 moves on to 6, and a stored 6 goes back to 0. The cast to int makes
  // the limit -1 for an empty list, where unsigned arithmetic would wrap to a huge number.
  if (store::Get(keys::CurrentDay) < int(Days.size()) - 1)
    store::Set(keys::CurrentDay, CurrentDay + 1);
  else
    store::Set(keys::CurrentDay, 0);  // the series starts again
  store::Set(keys::FirstFreeReward, 1);
  CurrentDay = store::Get(keys::CurrentDay);
  // The stamp takes whole seconds and stampFraction_ the rest, so the new countdown starts from
  // the full wait rather than up to a second short.
  timeStamp = eng::DateTime::FromTotalSeconds(LocalTicksNow(&stampFraction_) / eng::kTicksPerSecond);
  store::Set(keys::TIME_REWARD_KEY, rewards::TimeRewardText(timeStamp));
  // The mission chosen, the next tile and the claim's time reach disk together, now.
  store::Flush();
  TimeRun = true;
  ShowClaim(false);
  ClaimVedioAdBtn->interactable = true;
  ShowRewardStatus();
}

void MyTimeRewardScript::ShowRewardStatus() {
  for (auto& tile : Days) tile->transform().GetChild(2).gameObject()->SetActive(true);
  eng::GameObject* tile = eng::At(Days, CurrentDay);
  tile->transform().GetChild(2).gameObject()->SetActive(false);
  auto* effect = tile->GetComponent<eng::ShineEffect>();
  if (!effect) effect = tile->AddComponent<eng::ShineEffect>();
  effect->Play(true);
}

void MyTimeRewardScript::AdBreak() {
  adBreak->SetActive(true);
  StartRoutine(FewSeconds(2));
}

// With time_T at 2 the advert is asked for after 1.5 s and the panel goes at 2 s, so the panel is
// still up when the advert is due. time_T must be at least 0.5.
eng::Routine MyTimeRewardScript::FewSeconds(double time_T) {
  co_await eng::WaitRealSeconds(time_T - 0.5);
  ShowAds();
  co_await eng::WaitRealSeconds(0.5);
  adBreak->SetActive(false);
}

void MyTimeRewardScript::ShowAds() {
  // Caught here so that FewSeconds still goes on to hide the panel when an advert fails.
  eng::CatchAll([&] {
    if (services::InternetReachable()) adsManager->ShowInterstitialAny();
  });
}

void MyTimeRewardScript::OnAppPause(bool paused) {
  // Coming back needs no work, because OnUpdate reads the clock afresh.
  if (!paused) return;
  eng::CatchAll([&] {
    store::Set(keys::TIME_REWARD_KEY, rewards::TimeRewardText(timeStamp));
    store::Flush();
  });
}
