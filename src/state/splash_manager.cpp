/*
 * On creation stores the low-end flag and sets the display from the memory size, then on start
 * runs a timed coroutine whose last step picks the menu scene by reading that flag back.
 */
#include "state/splash_manager.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/device/device.h"
#include "platform/sdk/analytics_sdk.h"
#include "services/ads_manager.h"
#include "services/network.h"
#include "state/game_modes.h"
#include "state/progress_store.h"

SplashManager::SplashManager() {
  Expose("ShowMoreAds", [this] { ShowMoreAds(); });
  Expose("TutorialOver", [this] { TutorialOver(); });
}

void SplashManager::VisitFields(eng::FieldVisitor& v) {
  v.Visit("time", time);
  v.Visit("deviceMemNeeded", deviceMemNeeded);
  v.Visit("adBreakCanvas", adBreakCanvas);
}

int SplashManager::returnMem() const {
  int mb = 0;
  eng::CatchAll([&] { mb = eng::Device::SystemMemoryMB(); });
  // A zero, negative or failed reading becomes 1024, which with the default threshold of 1024
  // counts as not low-end and gets a sync count of 2.
  return mb > 0 ? mb : 1024;
}

int SplashManager::VSyncCountFor(int memoryMB) {
  if (memoryMB >= 1500) return 1;
  if (memoryMB >= 800) return 2;
  return 3;
}

void SplashManager::OnCreate() {
  eng::CatchAll([&] {
    int m = returnMem();
    if (m < deviceMemNeeded) {
      store::Set(keys::LowEndDevice, 1);
      eng::Device::SetQualityLevel(0);
    } else {
      store::Set(keys::LowEndDevice, 0);
    }
    eng::Device::SetVSyncCount(VSyncCountFor(m));
  });
}

void SplashManager::OnStart() {
  eng::CatchAll([&] { StartRoutine(Delay()); });
}

eng::Routine SplashManager::Delay() {
  // With time at 5, the waits are 4.5 and 5 seconds, 9.5 in all.
  co_await eng::WaitSeconds{time - 0.5};
  if (services::InternetReachable()) {
    bool adRestart = eng::RemoteConfigSdk(engine()).RemoteBool("ad_restart", false);
    // Skipped when offline, so such a start keeps whatever value an earlier run stored.
    store::Set(keys::AdOnRestart, adRestart ? 1 : 0);
  }
  co_await eng::WaitSeconds{time};
  // A missing overlay must not keep the player on the splash for ever.
  if (adBreakCanvas) adBreakCanvas->SetActive(true);
  engine().LoadSceneAsync(scenes::MenuVariant());
}

void SplashManager::ShowMoreAds() {
  eng::CatchAll([&] {
    if (services::InternetReachable())
      eng::Need(AdsManager::Instance.get(), "ad service").ShowInterstitialAny();
  });
}
