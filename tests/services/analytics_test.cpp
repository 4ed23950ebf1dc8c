// Analytics set-up, the remote switch, the debug lines, the local event log and the privacy
// setting; the services configuration file.
#include "services/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/sdk/analytics_sim.h"
#include "scenes/services_scene.h"
#include "services/analytics_manager.h"
#include "state/game_fixture.h"
#include "state/progress_store.h"

namespace {

// Each case adds a component to the fixture's fresh engine, advances time with RunFor, then checks
// the simulator's counters, the stored preference and the engine log.
class Analytics : public GameTest {
 protected:
  // The delay is set only after AddComponent has returned, so call this before running frames: the
  // component reads it later.
  AnalyticsManager* Manager(float delay) {
    auto* m = E().CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    m->initializationDelay = delay;
    return m;
  }
  // The temporary stream closes at the end of the statement, so the whole text is on disk before
  // the next frame. A second call replaces the first text.
  void RemoteConfig(const std::string& text) { std::ofstream(folder / "remote_config.json") << text; }
  // The whole text must match, so a changed space or separator in a debug line fails the test.
  bool LogHas(const std::string& line) {
    for (auto& l : eng::Log::Last(0))
      if (l.text == line) return true;
    return false;
  }
  eng::AnalyticsSim& Sdk() { return E().Service<eng::AnalyticsSim>(); }
};

TEST_F(Analytics, DelayedInitialisationThenTheRemoteSwitch) {
  RemoteConfig(R"({"ad_restart": true})");
  Manager(2);
  // At 60 frames a second the runs end after 117, 123, 195 and 201 frames, that is at 1.95, 2.05,
  // 3.25 and 3.35 s, on either side of each expected start.
  RunFor(1.95);
  EXPECT_EQ(Sdk().checks, 0);
  RunFor(0.1);
  EXPECT_EQ(Sdk().checks, 1) << "set-up starts 2 s after the scene starts";
  RunFor(1.2);
  EXPECT_EQ(Sdk().fetches, 0);
  RunFor(0.1);
  EXPECT_EQ(Sdk().fetches, 1) << "the remote configuration 1.25 s later";
  // The fetch has begun but not finished, and the key is written only on completion.
  EXPECT_FALSE(store::Has("AdOnRestart"));
  RunFor(1.1);
  EXPECT_TRUE(LogHas("Fetching data..."));
  EXPECT_EQ(store::Get(keys::AdOnRestart, -1), 1);
}

TEST_F(Analytics, WithoutARemoteValueTheDefaultWritesZero) {
  Manager(0);
  RunFor(2);
  // The fallback of -1 tells a written 0 from a missing key.
  EXPECT_EQ(store::Get(keys::AdOnRestart, -1), 0);
}

TEST_F(Analytics, AFailedFetchKeepsTheStoredValue) {
  struct Case {
    const char* name;
    bool fails;
    const char* file;
  };
  // The second case lets the fetch itself succeed, but the JSON lacks its closing brace and cannot
  // be parsed.
  for (const Case& c : {Case{"server down", true, "{}"}, Case{"broken file", false, "{\"ad_restart\": 3"}}) {
    SCOPED_TRACE(c.name);
    // Success would write 1 and the default 0, so a surviving 7 proves that nothing was written.
    store::Set(keys::AdOnRestart, 7);
    Sdk().settings.fetchFails = c.fails;
    RemoteConfig(c.file);
    // Without this, the first case's failure line would satisfy the second case's check.
    eng::Log::Clear();
    auto* m = Manager(0);
    RunFor(2);
    EXPECT_EQ(store::Get(keys::AdOnRestart, -1), 7);
    // The fetch finished, badly: the unsuccessful branch, not the unfinished one.
    EXPECT_TRUE(LogHas("FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
    EXPECT_FALSE(LogHas("Retrieval hasn't finished."));
    E().Destroy(m->gameObject());
    Frames(1);
  }
}

TEST_F(Analytics, NoNetworkNoSetUpButEventsStillGo) {
  SetOnline(false);
  auto* m = Manager(0);
  RunFor(3);
  EXPECT_EQ(Sdk().checks, 0);
  EXPECT_EQ(Sdk().fetches, 0);
  EXPECT_FALSE(m->isDebuggable);
  eng::Log::Clear();
  m->LogEvent("x", "p", 5);
  // Only the debug line depends on isDebuggable; the event itself is passed on regardless.
  EXPECT_EQ(Sdk().CountOf("x"), 1) << "handed to the SDK before it is ready";
  EXPECT_FALSE(LogHas("LogEvent().eventName:  x | parameterName:  p | (int)parameterValue:  5"));
}

TEST_F(Analytics, DebugLinesOnceReady) {
  auto* m = Manager(0);
  RunFor(1);
  ASSERT_TRUE(m->isDebuggable);
  EXPECT_NE(m->app, nullptr);
  m->LogEvent("x", "p", 5);
  m->LogEvent("y");
  m->LogEvent("z", "s", std::string("v"));
  m->LogEventParameter("w", "p", 2);
  EXPECT_TRUE(LogHas("LogEvent().eventName:  x | parameterName:  p | (int)parameterValue:  5"));
  EXPECT_TRUE(LogHas("LogEvent().eventName:  y"));
  EXPECT_TRUE(LogHas("LogEvent().eventName:  z | parameterName:  s | (string)parameterValue:  v"));
  EXPECT_TRUE(LogHas("LogEventParameter().eventName:  w | parameterName:  p | (int)parameterValue:  2"));
  ASSERT_EQ(Sdk().Logged().size(), 4u);
  // std::get throws on any other alternative, so this also checks that the int was stored as long
  // long.
  EXPECT_EQ(std::get<long long>(Sdk().Logged()[0].parameters.at(0).value), 5);
}

TEST_F(Analytics, UnavailableDependenciesAreRetriedUntilTheyResolve) {
  // Checks one and two fail and the third succeeds, hence the count of 3 below.
  Sdk().failChecks = 2;
  auto* m = Manager(1);
  RunFor(3);
  EXPECT_FALSE(m->isDebuggable);
  EXPECT_TRUE(LogHas("Could not resolve all analytics dependencies: UnavailableOther"));
  RunFor(5);
  EXPECT_EQ(Sdk().checks, 3);
  EXPECT_TRUE(m->isDebuggable);
  // The bare check does not retry.
  Sdk().failChecks = 1;
  auto* bare = E().CreateObject("InitializeAnalytics")->AddComponent<InitializeAnalytics>();
  RunFor(5);
  // Three earlier checks plus a single failed one make 4; a retry would raise it.
  EXPECT_EQ(Sdk().checks, 4);
  EXPECT_EQ(bare->app, nullptr);
}

TEST_F(Analytics, EventsGoToALocalLogThatRotatesAndThePrivacySwitchRemoves) {
  Sdk().logRotateBytes = 400;
  for (int i = 0; i < 10; ++i) services::Show_AnalyticsEvent("Lvl_" + std::to_string(i) + "_Ca_Str");
  // Logged last, so it must be the final line of the current file even if a rotation came just
  // before.
  Sdk().LogEvent("Spin", {{"prize", 3LL}});
  auto file = Sdk().LogFile();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(std::filesystem::exists(file.string() + ".1")) << "rotated";
  EXPECT_LE(std::filesystem::file_size(file), 400u);
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line)) last = line;
  auto j = nlohmann::json::parse(last);
  EXPECT_EQ(j["name"], "Spin");
  EXPECT_EQ(j["parameters"]["prize"], 3);
  EXPECT_TRUE(j.contains("time"));

  services::SetShareUsageData(false);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".1"));
  services::Show_AnalyticsEvent("Main_Menu");
  EXPECT_EQ(Sdk().CountOf("Main_Menu"), 0);
  services::SetShareUsageData(true);
  services::Show_AnalyticsEvent("Main_Menu");
  // One, not two: the event sent while sharing was off is dropped, not held back for later.
  EXPECT_EQ(Sdk().CountOf("Main_Menu"), 1);
}

}  // namespace
