// The ad network's record of what happened is a window of the latest events: a session of
// thousands of levels keeps a bounded record, and the newest events are always in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/engine.h"
#include "platform/sdk/ads_sim.h"
#include "platform/storage/files.h"

namespace {

TEST(AdRecords, ALongSessionKeepsABoundedWindowOfTheLatest) {
  eng::SetDataFolder(std::filesystem::path(::testing::TempDir()) / "ad_records");  // no settings file
  eng::Engine engine;
  auto& sim = engine.Service<eng::AdNetworkSim>();
  auto ad = sim.CreateAd(eng::AdFormat::Interstitial, eng::ad_test_ids::kInterstitial);
  std::size_t most = 0;
  for (int i = 0; i < 20000; ++i) {
    ad->Load();
    most = std::max(most, sim.Records().size());
  }
  EXPECT_LE(most, 4096u);
  EXPECT_GE(sim.Records().size(), 3072u);
  EXPECT_EQ(sim.Records().back().what, "load");
}

}  // namespace
