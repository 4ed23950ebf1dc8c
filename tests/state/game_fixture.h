#pragma once
// A headless engine with an in-memory preference store, for game tests. Each test gets a
// fresh engine, store, ad network and analytics log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/sdk/ads_sim.h"
#include "platform/sdk/analytics_sim.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "state/progress_store.h"

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    // Every test gets its own data folder, so nothing touches the player's store.
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "game";
    for (char& ch : name)
      if (ch == '/') ch = '_';
    folder = std::filesystem::temp_directory_path() / ("primeval-test-" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    eng::SetDataFolder(folder);
    engine = std::make_unique<eng::Engine>();
    engine->SetService(std::make_unique<eng::PrefsSystem>(folder / "prefs.sqlite"));
  }
  ~GameTest() override {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::remove(folder.parent_path(), ec);  // the run's folder, once empty
  }

  eng::Engine& E() { return *engine; }
  // Runs frames of `dt` real seconds.
  void Frames(int n, double dt = 1.0 / 60) {
    for (int k = 0; k < n; ++k) engine->Frame(dt);
  }
  // Runs frames until `seconds` of real time have passed.
  void RunFor(double seconds, double dt = 1.0 / 60) {
    int n = int(seconds / dt + 0.5);
    Frames(n, dt);
  }
  void SetOnline(bool online) {
    eng::Device::SetReachability(online ? eng::NetworkReachability::ViaLocalAreaNetwork
                                        : eng::NetworkReachability::NotReachable);
  }
  eng::AdNetworkSim& Ads() { return engine->Service<eng::AdNetworkSim>(); }
  eng::AnalyticsSim& Analytics() { return engine->Service<eng::AnalyticsSim>(); }

  std::filesystem::path folder;
  std::unique_ptr<eng::Engine> engine;
};
