// The other simulated SDKs and what every adapter shares: the connectivity checker's pending
// and captive-portal answers, the analytics window, and the queue that brings an SDK's
// callbacks to the main thread at a frame boundary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/sdk/analytics_sim.h"
#include "platform/sdk/connectivity_sim.h"
#include "platform/sdk/sdk.h"
#include "platform/sdk/sdk_queue.h"
#include "platform/storage/files.h"

namespace {

struct Sims : ::testing::Test {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("primeval-sims-test-" + std::to_string(::getpid()));
  eng::Engine engine;
  // The engine member is built before this body runs, so the folder is set after the engine exists
  // but before a test body asks for a service.
  Sims() {
    std::filesystem::create_directories(dir);
    eng::SetDataFolder(dir);
  }
  ~Sims() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Run(double seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine.Frame(1.0 / 60);
  }
  // A reference to the live configuration, so a test's assignment changes what the simulators
  // read.
  eng::SdkSimSettings& Settings() { return engine.Service<eng::SdkSimConfig>().values; }
};

TEST_F(Sims, TheCheckerIsPendingUntilItsFirstAnswerAndCanFindAWalledGarden) {
  using S = eng::ConnectionStatus;
  struct Case {
    const char* name;
    double checkSeconds;
    bool garden, online;
    S before, after;
  };
  for (const Case& c :
       {Case{"at once", 0, false, true, S::Connected, S::Connected},
        Case{"slow", 1, false, true, S::PendingCheck, S::Connected},
        Case{"captive portal", 0, true, true, S::WalledGarden, S::WalledGarden},
        Case{"offline behind a portal", 1, true, false, S::PendingCheck, S::NoDNSConnection}}) {
    SCOPED_TRACE(c.name);
    // A new checker for each case, because one that had already answered would keep that answer
    // and not show its pending state.
    engine.SetService(std::make_unique<eng::ConnectivitySim>(engine));
    Settings().checkSeconds = c.checkSeconds;
    Settings().walledGarden = c.garden;
    eng::Device::SetReachability(c.online ? eng::NetworkReachability::ViaLocalAreaNetwork
                                          : eng::NetworkReachability::NotReachable);
    eng::ConnectivityChecker& checker = eng::Connectivity(engine);
    checker.CheckNow();
    // No frame has run since CheckNow, so a check time of 0 has to answer inside the call.
    EXPECT_EQ(checker.status(), c.before);
    Run(c.checkSeconds + 0.05);
    // Being offline outranks the portal: the last case has the garden switched on and still ends
    // in NoDNSConnection.
    EXPECT_EQ(checker.status(), c.after);
    // A later check keeps the last answer until its own comes.
    eng::Device::SetReachability(eng::NetworkReachability::NotReachable);
    checker.CheckNow();
    EXPECT_EQ(checker.status(), c.checkSeconds > 0 ? c.after : S::NoDNSConnection);
  }
  // The last case leaves the device offline, and that state is not part of the fixture, so later
  // tests would inherit it.
  eng::Device::SetReachability(eng::NetworkReachability::ViaLocalAreaNetwork);
}

TEST_F(Sims, AnalyticsKeepsAWindowOfEventsInMemoryAndAllInTheLocalLog) {
  Settings().eventWindow = 3;
  eng::AnalyticsSim& sim = engine.Service<eng::AnalyticsSim>();
  // Events go in through the general analytics interface and are read back from the simulator,
  // which also shows that both are the same service.
  for (const char* name : {"a", "b", "c", "d", "e"}) eng::AnalyticsSdk(engine).LogEvent(name);
  EXPECT_EQ(sim.Events(), (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(sim.Logged().size(), 3u);
  EXPECT_EQ(sim.Logged().front().name, "c");
  // Read while the simulator is still alive, so the lines must reach the file as events are logged
  // and not at shutdown.
  std::ifstream log(sim.LogFile());
  int lines = 0;
  for (std::string line; std::getline(log, line);) ++lines;
  EXPECT_EQ(lines, 5);
}

TEST(SdkQueue, CallbacksFromAnyThreadRunOnlyAtAFrameBoundaryInOrder) {
  eng::SdkQueue queue("test");
  std::vector<int> ran;
  std::thread sdkThread([&] {
    for (int i = 0; i < 100; ++i) queue.Post([&ran, i] { ran.push_back(i); });
  });
  // Joining first makes the thread's posts complete, so reading ran here is no data race and the
  // order of the 100 entries is fixed.
  sdkThread.join();
  queue.Post([&] { ran.push_back(-1); }, 5);  // due later
  EXPECT_TRUE(ran.empty()) << "nothing runs on the SDK's thread";
  queue.Post([&] {
    queue.Post([&] { ran.push_back(1000); });  // caused by a handler: a later boundary
    throw std::runtime_error("a handler fails");
  });
  // Runs the 100 callbacks and then the one that throws. What that one posted stays queued, as
  // does the callback due at 5, so the count is exactly 100.
  queue.RunDue(1);
  ASSERT_EQ(ran.size(), 100u) << "a failing handler stops no other";
  for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
  queue.RunDue(5);
  EXPECT_EQ(ran.back(), -1);
  // Due time comes before posting order: 1000 was posted after -1 but without a delay, so it runs
  // first.
  EXPECT_EQ(ran.end()[-2], 1000);
  EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
