/*
 * Drives the game's ads through routines and SDK callbacks that meet in two flags, AsDKInitialized
 * and iConnected. OnCreate starts the start-up wait, the connectivity loop and the retry poll; the
 * start-up wait initializes the SDK once and then spaces out the first load of each format. Show
 * methods use the ads those loads left in the handle fields, and most of them start a load when
 * nothing is ready. Handlers attached to the ads carry results back: they replace closed ads,
 * schedule retries and pay the reward type stored last. Handlers that touch the service's own
 * fields test life->alive first, as the ad may report after the service is gone.
 */
#include "services/ads_manager.h"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/sdk/connectivity.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "services/fallback_ads.h"

namespace {

// Rows are found by their type value, not by position, so their order is free. A new RewardType
// needs a row here, or HandlerOf throws for it. Component and method are plain strings that must
// match the names the target class goes by.
const RewardHandler kHandlers[] = {
    {RewardType::Store_Coin_Reward, "MenuHandler", "RewardCoins"},
    {RewardType::Level_Complete_Reward, "GameCompleteManager", "RewardLevelComplete"},
    {RewardType::Gun_Reward, "Cut_Scene_Manager", "Get_Reward_Gun"},
    {RewardType::Skin_Reward, "Cut_Scene_Manager", "Get_Reward_Skin"},
    {RewardType::TimeReward, "MyTimeRewardScript", "AfterWatchingAd"},
};

// The comparisons against this are strict: 1535 MB counts as low-end, 1536 MB does not.
constexpr int kLowEndMemoryMB = 1536;

void Say(const std::string& line) { eng::Log::Debug(line); }

// A number as the SDK's reward amount prints: no decimals when whole.
std::string Amount(double v) {
  // Wide enough for both formats: a whole number below 1e15 has at most 15 digits and a sign, and
  // %g is shorter still.
  char buf[32];
  // 10.0 prints as "10" and 2.5 as "2.5". From 1e15 up a whole number takes the %g branch too and
  // prints as "1e+15", which keeps the text short.
  if (std::floor(v) == v && std::fabs(v) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

eng::ConnectivityChecker& Checker(eng::Engine& e) { return eng::Connectivity(e); }

}  // namespace

// The returned reference points into a static table, so callers may keep it. A type without a row
// throws instead of returning a default, so no wrong handler gets paid.
const RewardHandler& HandlerOf(RewardType type) {
  for (auto& h : kHandlers)
    if (h.type == type) return h;
  throw eng::IndexOutOfRange("unknown reward type");
}

eng::PrimaryAdSdk& AdsManager::Sdk() const { return eng::PrimaryAds(engine()); }

// May be null when no second network exists, so callers test the pointer before using it.
FallbackAds* AdsManager::Fallback() const { return FallbackAds::Instance(); }

AdsManager::AdsManager() {
  // The first pair fixes the element type for the whole list, so only methods that take no
  // argument and return nothing fit in this loop.
  for (auto [name, fn] : {std::pair{"ShowBanner", &AdsManager::ShowBanner},
                          {"HideBanner", &AdsManager::HideBanner},
                          {"ShowRectBanner", &AdsManager::ShowRectBanner},
                          {"HideRectBanner", &AdsManager::HideRectBanner},
                          {"ShowSmartBanner", &AdsManager::ShowSmartBanner},
                          {"HideSmartBanner", &AdsManager::HideSmartBanner},
                          {"ShowInterstitialAny", &AdsManager::ShowInterstitialAny},
                          {"ShowInterstitail", &AdsManager::ShowInterstitail},
                          {"ShowInterWithAdBreak", &AdsManager::ShowInterWithAdBreak},
                          {"ShowRewardBasedVideo", &AdsManager::ShowRewardBasedVideo},
                          {"ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd},
                          {"ShowOpenAppAdIfAvailable", &AdsManager::ShowOpenAppAdIfAvailable}})
    Expose(name, fn);
  // These two take a RewardType, so their pointer type differs from the list's and they are
  // registered separately.
  Expose("ShowRewardedVideoAny", &AdsManager::ShowRewardedVideoAny);
  Expose("ShowRewardVideo", &AdsManager::ShowRewardVideo);
}

// Timer and AdsBreak are passed as the game objects that own them, or null when unset.
// AsDKInitialized and isLowEndDevice are static, so a visitor that writes them changes them for
// the whole service, not just this object.
void AdsManager::VisitFields(eng::FieldVisitor& v) {
  v.Visit("BannerID", BannerID);
  v.Visit("RectBannerId", RectBannerId);
  v.Visit("InterstitialID", InterstitialID);
  v.Visit("AppOpenAds", AppOpenAds);
  v.Visit("RewardedVideoID", RewardedVideoID);
  v.Visit("RewardInterId", RewardInterId);
  v.Visit("AppID", AppID);
  v.Visit("TestMode", TestMode);
  v.Visit("FallbackGameId", FallbackGameId);
  v.Visit("TestDeviceId", TestDeviceId);
  v.VisitObject("Timer", Timer ? Timer->gameObject() : nullptr);
  v.VisitObject("AdsBreak", AdsBreak ? AdsBreak->gameObject() : nullptr);
  v.Visit("rewardType", rewardType);
  v.Visit("iConnected", iConnected);
  v.Visit("CheckintervalSdk", CheckintervalSdk);
  v.Visit("CheckintervalInternet", CheckintervalInternet);
  v.Visit("isShowingAd", isShowingAd);
  v.Visit("AsDKInitialized", AsDKInitialized);
  v.Visit("isLowEndDevice", isLowEndDevice);
}

// ---------------------------------------------------------------- creation and start-up

void AdsManager::OnCreate() {
  if (!Instance) {
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
    // A new run of the app (or a fresh engine in a test): the SDK has not been started.
    initializeOnce = true;
    AsDKInitialized = false;
  }
  // A second service placed by mistake must not start the SDK or its loops twice.
  if (Instance.get() != this) return;
  // Measured once here and kept in a static; the rewarded formats and the second network's
  // interstitial are held back by it.
  isLowEndDevice = eng::Device::SystemMemoryMB() < kLowEndMemoryMB;
  CheckintervalSdk = 5;
  CheckintervalInternet = 20;
  eng::CatchAllLogged("AdsManager", [&] {
    Sdk().SetAppPauseOnBackground(true);
    if (TestMode) Sdk().SetTestDeviceIds({eng::ad_test_ids::kSimulator, TestDeviceId});
    // GetRequest reads the checker's status 5 s from now without asking for a check itself, and
    // the connectivity loop first runs after 20 s, so a check has to be requested here.
    Checker(engine()).CheckNow();
    StartUpIn(CheckintervalSdk);
    CheckInternet(CheckintervalInternet);
    StartRoutine(Retries());
  });
}

// Keeps a single start-up routine: while one is waiting, a new call can only bring its due time
// forward. With the routine due at 15, a call at 11 asking for 6 s (17) changes nothing, while one
// asking for 2 s moves it to 13.
void AdsManager::StartUpIn(float seconds) {
  double due = engine().time().time + seconds;
  if (startupLoop_) {
    nextStartup_ = std::min(nextStartup_, due);
    return;
  }
  nextStartup_ = due;
  startupLoop_ = true;
  StartRoutine(GetRequest());
}

eng::Routine AdsManager::GetRequest() {
  // The condition reads nextStartup_ afresh at each test, which is how StartUpIn shortens a wait
  // already under way. The 1e-9 absorbs rounding when the clock lands just short of the due time.
  co_await eng::WaitUntil{[this] { return engine().time().time + 1e-9 >= nextStartup_; }};
  // Must be cleared before the status is handled. The branch below calls StartUpIn, which with the
  // flag still set would only move the due time of a routine about to end, and nothing would be
  // left waiting.
  startupLoop_ = false;
  auto status = Checker(engine()).status();
  if (status == eng::ConnectionStatus::Connected) {
    iConnected = true;
    // AsDKInitialized turns true only when the SDK answers, so initializeOnce is what blocks a
    // second Initialize while the first is still pending.
    if (!AsDKInitialized && initializeOnce) {
      // Has to come before the two calls below, which read the ids from the fields it overwrites.
      if (TestMode) ReplaceTestIds();
      initializeOnce = false;
      InitializeAdsSdk(AppID);
      StartRoutine(InitializeAdsAssets());
    }
  } else if (status == eng::ConnectionStatus::NoDNSConnection) {
    // The connectivity loop checks again in 2 s and this routine reads the result in 5 s, so the
    // next pass sees a newer status. Any status other than the two tested here ends the routine
    // with nothing scheduled; ReadyGuard starts it again once iConnected is true.
    iConnected = false;
    CheckintervalSdk = 5;
    CheckintervalInternet = 2;
    CheckInternet(CheckintervalInternet);
    StartUpIn(CheckintervalSdk);
  }
}

// Same rule as StartUpIn, but the loop it starts does not end, so after the first call this only
// pulls the next check forward. With a check due at 120, a call at 105 for 2 s moves it to 107,
// and the one after that falls at 127.
void AdsManager::CheckInternet(float checktime) {
  double due = engine().time().time + checktime;
  if (internetLoop_) {
    nextInternetCheck_ = std::min(nextInternetCheck_, due);
    return;
  }
  nextInternetCheck_ = due;
  internetLoop_ = true;
  StartRoutine(InternetLoop());
}

eng::Routine AdsManager::InternetLoop() {
  for (;;) {
    co_await eng::WaitUntil{[this] { return engine().time().time + 1e-9 >= nextInternetCheck_; }};
    Checker(engine()).CheckNow();
    // Goes back to the slow pace after a hurried 2 s check; otherwise one dropped request would
    // leave the stored interval at 2 s.
    CheckintervalInternet = 20;
    iConnected = Checker(engine()).status() == eng::ConnectionStatus::Connected;
    nextInternetCheck_ = engine().time().time + CheckintervalInternet;
  }
}

// Overwrites the scene's ids in place, so later reloads use the test ids too. BannerID serves both
// the normal and the smart banner.
void AdsManager::ReplaceTestIds() {
  BannerID = RectBannerId = eng::ad_test_ids::kBanner;
  InterstitialID = eng::ad_test_ids::kInterstitial;
  RewardedVideoID = eng::ad_test_ids::kRewarded;
  RewardInterId = eng::ad_test_ids::kRewardedInterstitial;
  AppOpenAds = eng::ad_test_ids::kAppOpen;
  AppID = eng::ad_test_ids::kApp;
}

void AdsManager::InitializeAdsSdk(const std::string& appId) {
  auto life = Life();
  // Initialize reports through this callback, and success here is what ReadyGuard waits for. The
  // flag is static, so setting it needs no live service object.
  Sdk().Initialize(appId, [life](bool ok, const std::string& message) {
    if (ok) {
      AsDKInitialized = true;
      return;
    }
    eng::Log::Error("The ad SDK could not start: " + message);
    throw std::runtime_error("ad SDK start failed: " + message);
  });
}

// Spreads the first loads out, about one a second: banner on the next frame, smart banner at 1 s,
// rectangle at 2 s, interstitial at 3 s, rewarded at 4 s, rewarded interstitial at 5 s and
// app-open at 6 s. Each step has its own CatchAllLogged, with the waits outside it.
eng::Routine AdsManager::InitializeAdsAssets() {
  co_await eng::NextFrame{};
  eng::CatchAllLogged("RequestBanner",
                      [&] { RequestBanner(BannerID, eng::AdFormat::Banner, BannerPosition); });
  co_await eng::WaitSeconds{1};
  eng::CatchAllLogged("RequestSmartBanner",
                      [&] { RequestSmartBanner(BannerID, eng::AdFormat::SmartBanner, BannerPosition); });
  co_await eng::WaitSeconds{1};
  eng::CatchAllLogged("RequestRectBanner", [&] {
    RequestRectBanner(RectBannerId, eng::AdFormat::RectBanner, RectBannerPosition);
  });
  co_await eng::WaitSeconds{1};
  eng::CatchAllLogged("requestInterstitial", [&] { requestInterstitial(InterstitialID); });
  co_await eng::WaitSeconds{1};
  eng::CatchAllLogged("RequestRewardBasedVideo", [&] {
    // A low-end or offline device skips both the primary rewarded load and the start of the second
    // network. The primary load comes first, so it has already been asked for if the second
    // network turns out to be missing.
    if (isLowEndDevice || !iConnected) return;
    RequestRewardBasedVideo(RewardedVideoID);
    eng::Need(Fallback(), "second ad network").InitializeAds(FallbackGameId, TestMode);
  });
  co_await eng::WaitSeconds{1};
  eng::CatchAllLogged("RequestRewardVideoInter", [&] {
    if (!isLowEndDevice && iConnected) RequestRewardVideoInter(RewardInterId);
  });
  co_await eng::WaitSeconds{1};
  // The first app-open ad: its load registers the foreground hook.
  eng::CatchAllLogged("RequestAppOpenAd", [&] { RequestAppOpenAd(AppOpenAds); });
}

// More than a query: a false result also schedules a re-check. Connectivity is handled first, so
// with both conditions unmet only the connectivity check is hurried, and the SDK start waits for a
// later call made while connected. Code that only wants to know the state reads the two flags
// directly.
bool AdsManager::ReadyGuard() {
  if (AsDKInitialized && iConnected) return true;
  if (!iConnected) {
    CheckintervalInternet = 2;
    CheckInternet(CheckintervalInternet);
  } else {
    CheckintervalSdk = 6;
    StartUpIn(CheckintervalSdk);
  }
  return false;
}

// ---------------------------------------------------------------- banners

eng::AdHandle& AdsManager::BannerView(int slot) {
  return slot == 0 ? normalBannerView : slot == 1 ? smartBannerView : rectBannerView;
}

void AdsManager::WantBanner(int slot, bool wanted) { bannerWanted_[slot] = wanted; }

// The handlers are stored on the banner itself, so they hold it through a weak pointer; a strong
// one would make the ad own itself and never be freed.
void AdsManager::HookBanner(const eng::AdHandle& banner, int slot) {
  auto life = Life();
  std::weak_ptr<eng::PrimaryAd> weak = banner;
  banner->events.loaded = [this, life, weak, slot] {
    Say("HandleAdLoaded event received");
    if (!life->alive) return;
    // A successful load ends the run of failures, so the next failure starts again from the
    // shortest wait.
    retries_[slot].wait.Reset();
    // A screen asked for it while it was loading: it shows now.
    auto b = weak.lock();
    // Comparing with the slot's current banner ignores a late load from one that has since been
    // replaced.
    if (b && b == BannerView(slot) && bannerWanted_[slot] && !b->visible()) b->Show();
  };
  banner->events.opening = [] { Say("HandleAdOpened event received"); };
  banner->events.closed = [] { Say("HandleAdClosed event received"); };
  banner->events.failedToLoad = [this, life, weak, slot](const eng::AdError& e) {
    Say("HandleFailedToReceiveAd event received with message: " + e.message);
    if (!life->alive) return;
    eng::CatchAllLogged("AdsManager", [&] {
      // The banner that failed is loaded again later; re-creating only missing ones would
      // leave it empty for the whole session.
      if (auto b = weak.lock(); b && b == BannerView(slot)) RetryLater(slot, b);
      // Creates banners for slots that have none. The one that just failed is not created again
      // here, because its slot is still filled; it waits for its retry.
      if (!ReadyGuard()) return;
      if (!normalBannerView) RequestBanner(BannerID, eng::AdFormat::Banner, BannerPosition);
      if (!smartBannerView) RequestSmartBanner(BannerID, eng::AdFormat::SmartBanner, SmartBannerPosition);
      if (!rectBannerView) RequestRectBanner(RectBannerId, eng::AdFormat::RectBanner, RectBannerPosition);
    });
  };
}

// The handle is stored and hooked before Load, because the handlers compare the ad with the slot
// and could otherwise miss an event raised during the call. Hide keeps the new banner off the
// screen until something asks for it. The other two banner requests follow the same order.
eng::AdHandle AdsManager::RequestBanner(const std::string& id, eng::AdFormat size, eng::AdPosition position) {
  normalBannerView = Sdk().CreateAd(size, id, position);
  HookBanner(normalBannerView, 0);
  normalBannerView->Load();
  normalBannerView->Hide();
  return normalBannerView;
}

eng::AdHandle AdsManager::RequestSmartBanner(const std::string& id, eng::AdFormat size,
                                             eng::AdPosition position) {
  smartBannerView = Sdk().CreateAd(size, id, position);
  HookBanner(smartBannerView, 1);
  smartBannerView->Load();
  smartBannerView->Hide();
  return smartBannerView;
}

eng::AdHandle AdsManager::RequestRectBanner(const std::string& id, eng::AdFormat size,
                                            eng::AdPosition position) {
  rectBannerView = Sdk().CreateAd(size, id, position);
  HookBanner(rectBannerView, 2);
  rectBannerView->Load();
  rectBannerView->Hide();
  return rectBannerView;
}

void AdsManager::ShowBanner() {
  eng::CatchAllLogged("ShowBanner", [&] {
    // Reads the flags instead of calling ReadyGuard, so a request dropped here schedules no
    // re-check and does not mark the banner as wanted.
    if (!AsDKInitialized || !iConnected) return;
    if (!normalBannerView) RequestBanner(BannerID, eng::AdFormat::Banner, BannerPosition);
    // Show is called even if the banner is still loading; the mark lets the loaded handler show it
    // when it arrives.
    WantBanner(0, true);
    normalBannerView->Show();
  });
}
// Works without the SDK or a connection on purpose of the mark: if it stayed set, a banner still
// loading would appear after its screen had asked for it to go.
void AdsManager::HideBanner() {
  eng::CatchAllLogged("HideBanner", [&] {
    WantBanner(0, false);
    if (normalBannerView) normalBannerView->Hide();
  });
}
void AdsManager::ShowRectBanner() {
  eng::CatchAllLogged("ShowRectBanner", [&] {
    if (!AsDKInitialized || !iConnected) return;
    if (!rectBannerView) RequestRectBanner(RectBannerId, eng::AdFormat::RectBanner, RectBannerPosition);
    WantBanner(2, true);
    rectBannerView->Show();
  });
}
void AdsManager::HideRectBanner() {
  eng::CatchAllLogged("HideRectBanner", [&] {
    WantBanner(2, false);
    if (rectBannerView) rectBannerView->Hide();
  });
}
void AdsManager::ShowSmartBanner() {
  eng::CatchAllLogged("ShowSmartBanner", [&] {
    if (!ReadyGuard()) return;
    if (!smartBannerView) RequestSmartBanner(BannerID, eng::AdFormat::SmartBanner, SmartBannerPosition);
    WantBanner(1, true);
    smartBannerView->Show();
  });
}
void AdsManager::HideSmartBanner() {
  eng::CatchAllLogged("HideSmartBanner", [&] {
    WantBanner(1, false);
    if (smartBannerView) smartBannerView->Hide();
  });
}

// ---------------------------------------------------------------- interstitial

void AdsManager::requestInterstitial(const std::string& InterStitialId) {
  if (!ReadyGuard()) return;
  auto ad = Sdk().CreateAd(eng::AdFormat::Interstitial, InterStitialId);
  auto life = Life();
  std::weak_ptr<eng::PrimaryAd> weak = ad;
  ad->events.loaded = [this, life] {
    Say("HandleAdLoaded event received");
    if (life->alive) retries_[kInterstitialSlot].wait.Reset();
  };
  ad->events.failedToLoad = [this, life, weak](const eng::AdError& e) {
    Say("HandleFailedToReceiveAd event received with message: " + e.message);
    // Requested again after a growing wait, not at once: without fill, asking every frame
    // only spends the player's data.
    if (auto a = weak.lock(); a && life->alive) RetryLater(kInterstitialSlot, a);
  };
  ad->events.opening = [] { Say("HandleAdOpening event received"); };
  ad->events.closed = [this, life, weak] {
    Say("HandleAdClosed event received");
    if (!life->alive) return;
    eng::CatchAllLogged("AdsManager", [&] {
      // Offline, no replacement is requested, but the overlay still has to come down, so both
      // paths call CloseAdBreak.
      if (!ReadyGuard()) {
        CloseAdBreak();
        return;
      }
      if (LetGoOf(interstitial, weak)) requestInterstitial(InterstitialID);
      CloseAdBreak();
    });
  };
  interstitial = ad;
  ad->Load();
}

// Tries the primary ad, then the second network's if this is not a low-end device and one is
// ready. With neither available nothing is shown this time: both networks are asked to load for a
// later call.
void AdsManager::ShowInterstitialAny() {
  eng::CatchAllLogged("ShowInterstitialAny", [&] {
    if (!ReadyGuard() || !interstitial) return;
    FallbackAds* second = Fallback();
    if (interstitial->IsLoaded()) {
      interstitial->Show();
    } else if (!isLowEndDevice && second && second->interReady) {
      second->ShowInterstitialAd();
    } else {
      requestInterstitial(InterstitialID);
      if (second) second->LoadInterstitialAd();
    }
  });
}

// Uses the primary network alone. An empty handle is treated like an unloaded ad and leads to a
// new request.
void AdsManager::ShowInterstitail() {
  eng::CatchAllLogged("ShowInterstitail", [&] {
    if (!ReadyGuard()) return;
    if (interstitial && interstitial->IsLoaded())
      interstitial->Show();
    else
      requestInterstitial(InterstitialID);
  });
}

// ---------------------------------------------------------------- ad break

void AdsManager::ShowInterWithAdBreak() {
  // The two routines run side by side: "3" at 0 s, "2" at 0.5 s, the interstitial at 0.7 s, "1" at
  // 1.1 s, and the overlay closes at 1.8 s. Changing a wait in one shifts it against the other.
  eng::CatchAllLogged("ShowInterWithAdBreak", [&] {
    StartRoutine(Adsbreak());
    StartRoutine(ShowInterAfterDelay());
  });
}

eng::Routine AdsManager::Adsbreak() {
  // The earlier time scale is not kept, so a caller that had paused the game finds it running.
  engine().time().timeScale = 1;
  if (!AdsBreak->enabled()) AdsBreak->SetEnabled(true);
  // Needed each time, since showing an app-open ad switches the timer's object off.
  Timer->gameObject()->SetActive(true);
  Timer->text = "3";
  co_await eng::WaitSeconds{0.5};
  Timer->text = "2";
  co_await eng::WaitSeconds{0.6};
  Timer->text = "1";
  co_await eng::WaitSeconds{0.7};
  // The interstitial's closed handler may have lowered the overlay already.
  if (AdsBreak->enabled()) CloseAdBreak();
}

eng::Routine AdsManager::ShowInterAfterDelay() {
  co_await eng::WaitSeconds{0.7};
  if (AsDKInitialized && iConnected)
    ShowInterstitialAny();
  else
    ReadyGuard();
}

void AdsManager::CloseAdBreak() {
  eng::CatchAllLogged("CloseAdBreak", [&] {
    AdsBreak->SetEnabled(false);
    Timer->text = "3";
  });
}

// ---------------------------------------------------------------- rewarded video

void AdsManager::RequestRewardBasedVideo(const std::string& rewardedID) {
  if (!ReadyGuard()) return;
  auto ad = Sdk().CreateAd(eng::AdFormat::Rewarded, rewardedID);
  auto life = Life();
  std::weak_ptr<eng::PrimaryAd> weak = ad;
  ad->events.loaded = [] { Say("HandleRewardedAdLoaded event received"); };
  ad->events.failedToLoad = [](const eng::AdError& e) {
    Say("HandleRewardedAdFailedToLoad event received with message: " + e.message);
  };
  ad->events.opening = [] { Say("HandleRewardedAdOpening event received"); };
  ad->events.failedToShow = [this, life](const eng::AdError& e) {
    Say("HandleRewardedAdFailedToShow event received with message: " + e.message);
    if (life->alive) eng::CatchAllLogged("AdsManager", [&] { RequestRewardBasedVideo(RewardedVideoID); });
  };
  // Payment hangs on this event, not on the close, so a video closed without earning its reward
  // pays nothing.
  ad->events.earnedReward = [this, life](const eng::AdReward& r) {
    if (life->alive) HandleUserEarnedReward(r);
  };
  ad->events.closed = [this, life, weak] {
    Say("HandleRewardedAdClosed event received");
    if (!life->alive) return;
    eng::CatchAllLogged("AdsManager", [&] {
      if (!ReadyGuard()) return;
      // A new video is requested only if the field is empty or still holds the one that closed.
      if (LetGoOf(rewardedAd, weak)) RequestRewardBasedVideo(RewardedVideoID);
    });
  };
  rewardedAd = ad;
  ad->Load();
}

void AdsManager::ShowRewardedVideoAny(RewardType reward) {
  // Stored before the guard, so even a dropped request changes the type. There is one field for
  // both networks, and the payment reads it when a video completes, not when it was started.
  rewardType = reward;
  eng::CatchAllLogged("ShowRewardedVideoAny", [&] {
    if (!ReadyGuard()) return;
    // No rewarded videos on a low-end device: none is loaded and the second network never starts.
    if (isLowEndDevice) return;
    FallbackAds* second = Fallback();
    if (second && second->rewardReady)
      second->ShowRewardedAd();
    else if (rewardedAd && rewardedAd->IsLoaded())
      rewardedAd->Show();
    else
      RequestRewardBasedVideo(RewardedVideoID);
  });
}

// Mirrors the conditions of ShowRewardedVideoAny, and the two must change together. It reads the
// flags directly because ReadyGuard would schedule re-checks each time a screen merely asks.
bool AdsManager::RewardedVideoReady() const {
  if (!AsDKInitialized || !iConnected || isLowEndDevice) return false;
  FallbackAds* second = Fallback();
  return (second && second->rewardReady) || (rewardedAd && rewardedAd->IsLoaded());
}

void AdsManager::ShowRewardVideo(RewardType reward) {
  eng::CatchAllLogged("ShowRewardVideo", [&] {
    // Guarding first means a dropped request leaves the stored type as it was, unlike a direct
    // call to ShowRewardedVideoAny.
    if (!ReadyGuard()) return;
    rewardType = reward;
    ShowRewardedVideoAny(reward);
  });
}

// Takes no reward type, so a completed video pays whichever type was stored last.
void AdsManager::ShowRewardBasedVideo() {
  eng::CatchAllLogged("ShowRewardBasedVideo", [&] {
    if (!ReadyGuard()) return;
    if (rewardedAd && rewardedAd->IsLoaded())
      rewardedAd->Show();
    else
      RequestRewardBasedVideo(RewardedVideoID);
  });
}

// Goes straight to the primary ad. Calling ShowRewardedVideoAny instead could pick the second
// network again while its rewardReady is still set.
void AdsManager::FallbackRewardedRefused() {
  eng::CatchAllLogged("FallbackRewardedRefused", [&] {
    if (!ReadyGuard() || isLowEndDevice) return;
    if (rewardedAd && rewardedAd->IsLoaded())
      rewardedAd->Show();
    else
      RequestRewardBasedVideo(RewardedVideoID);
  });
}

// The SDK's amount and type are only logged; what the player receives depends on rewardType.
void AdsManager::HandleUserEarnedReward(const eng::AdReward& reward) {
  Say("HandleRewardedAdRewarded event received for " + Amount(reward.amount) + " " + reward.type);
  eng::CatchAllLogged("AdsManager", [&] { DispatchReward(); });
}

void AdsManager::FallbackRewardedComplete() {
  eng::CatchAllLogged("FallbackRewardedComplete", [&] { DispatchReward(); });
}

// With Gun_Reward stored, this looks for a Cut_Scene_Manager and calls its Get_Reward_Gun. It
// returns false when that component is not found, and otherwise whatever CallMethod reports.
bool AdsManager::DispatchReward() {
  const RewardHandler& h = HandlerOf(rewardType);
  eng::Component* target = engine().FindComponentByTypeName(h.component);
  if (!target) return false;
  return target->CallMethod(h.method);
}

// ---------------------------------------------------------------- rewarded interstitial

void AdsManager::RequestRewardVideoInter(const std::string& RInterId) {
  if (!ReadyGuard()) return;
  auto ad = Sdk().CreateAd(eng::AdFormat::RewardedInterstitial, RInterId);
  auto life = Life();
  // Keeps the ad alive while it loads, since its handlers hold it only weakly. The public field is
  // filled once loading succeeds, so an earlier ad stays available until then.
  pendingRewardInter_ = ad;
  std::weak_ptr<eng::PrimaryAd> weak = ad;
  ad->events.loaded = [this, life, weak] {
    auto a = weak.lock();
    if (!life->alive || !a) return;
    rewardedInterstitialAd = a;
    pendingRewardInter_.reset();
    a->events.failedToShow = [this, life](const eng::AdError&) {
      Say("Rewarded interstitial ad has failed to present.");
      if (life->alive) eng::CatchAllLogged("AdsManager", [&] { RequestRewardVideoInter(RewardInterId); });
    };
    a->events.opening = [] { Say("Rewarded interstitial ad has presented."); };
    a->events.closed = [this, life, weak] {
      Say("Rewarded interstitial ad has dismissed presentation.");
      if (!life->alive) return;
      eng::CatchAllLogged("AdsManager", [&] {
        if (!ReadyGuard()) return;
        if (LetGoOf(rewardedInterstitialAd, weak)) RequestRewardVideoInter(RewardInterId);
      });
    };
    a->events.paid = [](const eng::AdValue&) { Say("Rewarded interstitial ad has received a paid event."); };
  };
  ad->Load();
}

// With nothing loaded this does nothing: it neither requests an ad nor schedules a re-check.
void AdsManager::ShowRewardedInterstitialAd() {
  eng::CatchAllLogged("ShowRewardedInterstitialAd", [&] {
    // Earning its reward has no effect.
    if (rewardedInterstitialAd && rewardedInterstitialAd->IsLoaded()) rewardedInterstitialAd->Show();
  });
}

// ---------------------------------------------------------------- app-open ad

void AdsManager::RequestAppOpenAd(const std::string& appopenid) {
  auto ad = Sdk().CreateAd(eng::AdFormat::AppOpen, appopenid);
  auto life = Life();
  std::weak_ptr<eng::PrimaryAd> weak = ad;
  ad->events.failedToLoad = [](const eng::AdError& e) {
    Say("Failed to load the ad. (reason: " + e.message + ")");
  };
  ad->events.loaded = [this, life, weak] {
    auto a = weak.lock();
    if (!life->alive || !a) return;
    // Registered only after a load succeeds, so returning to the app shows no ad before the first
    // one has arrived.
    Sdk().SetAppStateListener([this, life](eng::AppState s) {
      if (life->alive) OnAppStateChanged(s);
    });
    appOpenAd = a;
    pendingAppOpen_.reset();
  };
  // Owns the ad until the loaded handler moves it to appOpenAd; it is set before Load so that the
  // handler finds it in place.
  pendingAppOpen_ = ad;
  ad->Load();
}

bool AdsManager::IsAdAvailable() const { return appOpenAd && appOpenAd->IsLoaded(); }

// Asks the device directly, so the answer does not depend on OnCreate having filled
// isLowEndDevice.
bool AdsManager::IsLowDevice() const { return eng::Device::SystemMemoryMB() < kLowEndMemoryMB; }

void AdsManager::OnAppStateChanged(eng::AppState state) {
  Say(std::string("App State is ") + eng::AppStateName(state));
  if (state == eng::AppState::Foreground) ShowOpenAppAdIfAvailable();
}

void AdsManager::ShowOpenAppAdIfAvailable() {
  eng::CatchAllLogged("ShowOpenAppAdIfAvailable", [&] {
    // With no ad ready, or one already on screen, this call only starts a load; the new ad can
    // show on a later return to the app.
    if (!IsAdAvailable() || isShowingAd) {
      RequestAppOpenAd(AppOpenAds);
      return;
    }
    appOpenCurtain_ = false;
    // The overlay is shared with the ad break. Only when this call raises it is the flag set, so
    // LowerAppOpenCurtain leaves alone an overlay that was already up for a countdown.
    if (AdsBreak && !AdsBreak->enabled()) {
      if (Timer) Timer->gameObject()->SetActive(false);
      AdsBreak->SetEnabled(true);
      appOpenCurtain_ = true;
    }
    auto life = Life();
    auto requestAgain = [this, life] {
      if (!life->alive) return;
      eng::CatchAllLogged("AdsManager", [&] {
        if (ReadyGuard()) RequestAppOpenAd(AppOpenAds);
      });
    };
    // Handlers for showing are attached just before Show, replacing nothing the load still needs.
    auto& ev = appOpenAd->events;
    ev.closed = [this, life, requestAgain] {
      Say("Closed app open ad");
      if (!life->alive) return;
      appOpenAd.reset();
      // While this is set, ShowOpenAppAdIfAvailable only loads, so it has to be cleared for the
      // next ad to show.
      isShowingAd = false;
      LowerAppOpenCurtain();
      requestAgain();
    };
    ev.failedToShow = [this, life, requestAgain](const eng::AdError& e) {
      Say("Failed to present the ad (reason: " + e.message + ")");
      if (!life->alive) return;
      appOpenAd.reset();
      LowerAppOpenCurtain();
      requestAgain();
    };
    ev.opening = [this, life] {
      Say("Displayed app open ad");
      if (life->alive) isShowingAd = true;
    };
    ev.impression = [] { Say("Recorded ad impression"); };
    ev.paid = [this, life](const eng::AdValue& v) {
      Say("Received paid event. (currency: " + v.currencyCode + ", value: " + std::to_string(v.valueMicros));
      if (life->alive && AdsBreak && AdsBreak->enabled()) AdsBreak->SetEnabled(false);
    };
    appOpenAd->Show();
  });
}

// The overlay put up behind an app-open ad comes down however the ad ends: a network that
// sends no paid event, or an ad that fails to show, would otherwise leave it over the menu.
void AdsManager::LowerAppOpenCurtain() {
  // The enabled test matters because the paid event may have lowered the overlay first.
  if (appOpenCurtain_ && AdsBreak && AdsBreak->enabled()) AdsBreak->SetEnabled(false);
  appOpenCurtain_ = false;
}

// The ad that closed is destroyed and replaced. The field may already hold a newer one, shown
// or loaded in the frames before the close was reported: destroying that one would take its
// reward and its own close with it.
bool AdsManager::LetGoOf(eng::AdHandle& field, const std::weak_ptr<eng::PrimaryAd>& closed) {
  auto ad = closed.lock();
  if (ad) ad->Destroy();
  return !field || field == ad;
}

// ---------------------------------------------------------------- retries

void AdsManager::RetryLater(int slot, const eng::AdHandle& ad) {
  PendingRetry& r = retries_[slot];
  r.ad = ad;
  r.at = engine().time().unscaledTime + r.wait.Next();
}

void AdsManager::Retry(int slot, const eng::AdHandle& ad) {
  if (slot == kInterstitialSlot) {
    // Only if no newer request replaced it meanwhile.
    if (ad == interstitial) requestInterstitial(InterstitialID);
    return;
  }
  // A banner that was replaced or has loaded meanwhile needs no retry.
  if (ad != BannerView(slot) || ad->IsLoaded()) return;
  if (ReadyGuard())
    ad->Load();
  else
    RetryLater(slot, ad);
}

// One routine polls the four slots each frame, so scheduling a retry means just writing a time
// into its slot.
eng::Routine AdsManager::Retries() {
  for (;;) {
    co_await eng::NextFrame{};
    double now = engine().time().unscaledTime;
    for (int slot = 0; slot < 4; ++slot) {
      PendingRetry& r = retries_[slot];
      if (r.at <= 0 || now < r.at) continue;
      // Cleared before Retry runs, because Retry may call RetryLater for this same slot; clearing
      // afterwards would erase the new time.
      r.at = 0;
      // If the ad has been freed since it failed, the lock gives null and the retry lapses.
      if (auto ad = r.ad.lock()) eng::CatchAllLogged("AdsManager", [&] { Retry(slot, ad); });
    }
  }
}

// ---------------------------------------------------------------- instance

AdsManager& AdsManager::EnsureInstance(eng::Engine& engine) {
  // An instance that belongs to another engine does not count; the static state it left is reset
  // below before a new one is built.
  if (AdsManager* a = Instance.get(); a && &a->engine() == &engine) return *a;
  Instance = nullptr;
  FallbackAds::_instance = nullptr;
  // These resets come before the component is added, since OnCreate claims the role only while
  // Instance is empty.
  initializeOnce = true;
  AsDKInitialized = false;
  eng::GameObject* obj = engine.CreateObject("AdsManager");
  auto* second = engine.CreateObject("FallbackAds");
  second->AddComponent<FallbackAds>();
  engine.DontDestroyOnLoad(second);
  auto* a = obj->AddComponent<AdsManager>();
  if (!Instance) {  // created inside a build scope: its hooks run later
    // Claiming the role now lets a second call made before the hooks run return this same object.
    // When OnCreate does run it finds itself as Instance and skips its own reset, which was
    // already done above.
    Instance = a;
    engine.DontDestroyOnLoad(obj);
  }
  return *a;
}
