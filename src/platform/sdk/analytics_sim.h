#pragma once
// Our local analytics and remote-configuration SDK, one implementation of analytics_sdk.h.
//
// - Dependency check: asynchronous, answers a status ("Available" unless set otherwise) on the
//   main thread at a frame boundary; the default app instance exists once it was available.
// - Events: the newest events handed over are kept in order in memory (the driver's `events`;
//   `eventWindow` of them) and every one is appended to a local log in the data folder, one JSON object a
//   line (time, name, parameters), rotated at 1 MB, so a developer reads exactly what would be sent. With
//   collection off, events are dropped and the local log is removed.
// - Remote configuration: defaults, then a fetch that reads `remote_config.json` in the data
//   folder after a delay (offline, a broken file or `fetchFails` fail it: the task is faulted
//   and the last fetch status Failure), then activation, which makes the fetched values the
//   ones read.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/system.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/sdk_queue.h"
#include "platform/sdk/sim_settings.h"

namespace eng {

class Engine;

class AnalyticsSim : public System, public AnalyticsBackend, public RemoteConfig {
 public:
  explicit AnalyticsSim(Engine& engine);

  // ---- settings (tests; `fetchFails` and `eventWindow` are the simulated SDKs' settings)
  SdkSimSettings& settings;
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  int failChecks = 0;         // that many checks answer UnavailableOther first
  double checkLatency = 0.3;  // real seconds
  double fetchLatency = 1.0;
  std::size_t logRotateBytes = 1 << 20;

  // ---- start-up
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  int checks = 0;
  const AnalyticsApp* DefaultApp() const override { return app_ ? &*app_ : nullptr; }

  // ---- events
  void LogEvent(const std::string& name, std::vector<EventParameter> parameters = {}) override;
  // Names of the newest events handed over (at most `eventWindow`), oldest first; every event
  // also goes to the local log.
  const std::vector<std::string>& Events() const { return names_; }
  const std::vector<LoggedEvent>& Logged() const { return events_; }
  int CountOf(const std::string& event) const;
  void Clear();
  // Privacy: off drops every later event and removes the local log.
  void SetCollectionEnabled(bool on) override;
  bool collectionEnabled() const { return collection_; }
  std::filesystem::path LogFile() const;

  // ---- remote configuration
  void SetDefaults(std::map<std::string, bool> defaults, std::function<void(const SdkTask&)> done) override;
  void Fetch(std::function<void(const SdkTask&)> done) override;
  void Activate(std::function<void(const SdkTask&)> done) override;
  FetchStatus lastFetchStatus() const override { return lastFetch_; }
  int fetches = 0;
  bool RemoteBool(const std::string& key, bool fallback = false) const override;
  // Makes a value the activated one at once (tests).
  void SetRemoteBool(const std::string& key, bool value) { active_[key] = value; }
  std::filesystem::path RemoteConfigFile() const;

  void BeginFrame() override;

 private:
  void At(double delay, std::function<void()> fn);
  void Append(const LoggedEvent& e);

  Engine& engine_;
  std::optional<AnalyticsApp> app_;
  std::vector<std::string> names_;
  std::vector<LoggedEvent> events_;
  bool collection_ = true;
  std::map<std::string, bool> defaults_, fetched_, active_;
  bool hasFetched_ = false;
  FetchStatus lastFetch_ = FetchStatus::Pending;
  SdkQueue queue_{"analytics"};
};

}  // namespace eng
