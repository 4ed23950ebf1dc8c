#pragma once
// Plugging real SDKs in. The game reaches every SDK through the accessors of ad_sdk.h,
// analytics_sdk.h and connectivity.h; until something else is plugged in, they answer with
// our simulators. An adapter is plugged in once, before the first scene starts:
//
//   auto& ads = engine.SetService(std::make_unique<MyAdNetworkAdapter>(engine));
//   eng::UseSdks(engine, {.primaryAds = &ads});
//
// The adapters' owner (usually the engine, as services) keeps them alive as long as the
// engine. Null fields keep what is in use.
#include "platform/sdk/ad_sdk.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/connectivity.h"

namespace eng {

struct SdkSet {
  PrimaryAdSdk* primaryAds = nullptr;
  SecondaryAdSdk* secondaryAds = nullptr;
  AnalyticsBackend* analytics = nullptr;
  RemoteConfig* remoteConfig = nullptr;
  ConnectivityChecker* connectivity = nullptr;
};

void UseSdks(Engine& engine, const SdkSet& set);

}  // namespace eng
