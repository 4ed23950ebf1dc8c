#pragma once
// The ad service as a player finds it a little while after launch: online, the SDK started and
// one ad of each full-screen format loaded on both networks. Records start empty after it.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/sdk/ads_sim.h"
#include "services/ads_manager.h"
#include "services/fallback_ads.h"

// Quick answers from the networks, so a case waits on the service's own timings only.
inline void QuickAdNetworks(eng::Engine& e) {
  auto& s = e.Service<eng::AdNetworkSim>().settings;
  s.loadLatencyMin = s.loadLatencyMax = 0.1;
  s.startLatency = 0.1;
}

inline bool AdServiceReady(const AdsManager& ads) {
  const FallbackAds* second = FallbackAds::_instance.get();
  return AdsManager::AsDKInitialized && ads.iConnected && ads.interstitial && ads.interstitial->IsLoaded() &&
         (AdsManager::isLowEndDevice || (ads.rewardedAd && ads.rewardedAd->IsLoaded() && second &&
                                         second->interReady && second->rewardReady));
}

inline AdsManager& StartAdService(eng::Engine& e) {
  QuickAdNetworks(e);
  // Started while online, whatever the case does with the network afterwards.
  auto& device = e.Service<eng::DeviceState>();
  auto reach = device.reachability;
  device.reachability = eng::NetworkReachability::ViaLocalAreaNetwork;
  AdsManager& ads = AdsManager::EnsureInstance(e);
  if (ads.FallbackGameId.empty()) ads.FallbackGameId = "1000001";
  FallbackAds::Instance();
  for (int i = 0; i < 60 * 20 && !AdServiceReady(ads); ++i) e.Frame(1.0 / 60);
  EXPECT_TRUE(AdServiceReady(ads)) << "the ad service did not start";
  e.Service<eng::AdNetworkSim>().ClearRecords();
  device.reachability = reach;
  return ads;
}
