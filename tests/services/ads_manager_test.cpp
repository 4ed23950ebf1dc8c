#include <gtest/gtest.h>

#include "services/ad_service.h"
#include "state/game_fixture.h"

namespace {

class AdService : public GameTest {};

TEST_F(AdService, Debug) {
  QuickAdNetworks(E());
  AdsManager& ads = AdsManager::EnsureInstance(E());
  for (int i = 0; i < 12; ++i) {
    RunFor(1);
    auto* f = FallbackAds::Instance();
    printf("t=%.1f sdk=%d conn=%d inter=%d rew=%d f=%d %d %d pend=%zu routines=%zu\n", E().time().time,
           AdsManager::AsDKInitialized, ads.iConnected, bool(ads.interstitial), bool(ads.rewardedAd), bool(f),
           f && f->interReady, f && f->rewardReady, Ads().pending(), E().RunningRoutineCount());
  }
  for (auto& l : eng::Log::Last(30)) printf("%s\n", l.text.c_str());
}

}  // namespace
