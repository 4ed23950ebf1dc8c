/*
 * Decides which implementation answers for each SDK of an engine. UseSdks stores plugged-in
 * pointers in a registry service, and each accessor asks InUse for its own field, falling back to
 * a simulator when that is null. The choice is made on every call, so a reference obtained before
 * UseSdks may still point to the simulator.
 */
#include "platform/sdk/sdk.h"

#include "platform/core/engine.h"
#include "platform/sdk/ads_sim.h"
#include "platform/sdk/analytics_sim.h"
#include "platform/sdk/connectivity_sim.h"

namespace eng {

namespace {

// Which implementation answers for each SDK of an engine.
struct SdkRegistry : System {
  // Plain pointers: the registry does not own the adapters.
  SdkSet set;
};

// The simulator is looked up each time, not kept: a test may replace it.
template <class T, class Sim>
T& InUse(Engine& e, T* SdkSet::*field) {
  if (T* plugged = e.Service<SdkRegistry>().set.*field) return *plugged;
  return e.Service<Sim>();
}

}  // namespace

void UseSdks(Engine& engine, const SdkSet& set) {
  SdkSet& in = engine.Service<SdkRegistry>().set;
  // Merges field by field, so a null cannot unplug an earlier adapter.
  if (set.primaryAds) in.primaryAds = set.primaryAds;
  if (set.secondaryAds) in.secondaryAds = set.secondaryAds;
  if (set.analytics) in.analytics = set.analytics;
  if (set.remoteConfig) in.remoteConfig = set.remoteConfig;
  if (set.connectivity) in.connectivity = set.connectivity;
}

PrimaryAdSdk& PrimaryAds(Engine& e) { return InUse<PrimaryAdSdk, AdNetworkSim>(e, &SdkSet::primaryAds); }
SecondaryAdSdk& SecondaryAds(Engine& e) {
  return InUse<SecondaryAdSdk, AdNetworkSim>(e, &SdkSet::secondaryAds);
}
AnalyticsBackend& AnalyticsSdk(Engine& e) {
  return InUse<AnalyticsBackend, AnalyticsSim>(e, &SdkSet::analytics);
}
// Chosen separately from analytics: plugging in only `analytics` leaves AnalyticsSim answering
// here.
RemoteConfig& RemoteConfigSdk(Engine& e) {
  return InUse<RemoteConfig, AnalyticsSim>(e, &SdkSet::remoteConfig);
}
ConnectivityChecker& Connectivity(Engine& e) {
  return InUse<ConnectivityChecker, ConnectivitySim>(e, &SdkSet::connectivity);
}

}  // namespace eng
