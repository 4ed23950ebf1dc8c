#pragma once
// Our local analytics and remote-configuration SDK.
//
// - Dependency check: asynchronous, answers a status ("Available" unless set otherwise) on the
//   main thread at a frame boundary; the default app instance exists once it was available.
// - Events: every event handed over is kept in order (the driver's `events`) and appended to a
//   local log in the data folder, one JSON object a line (time, name, parameters), rotated at
//   1 MB, so a developer reads exactly what would be sent. With collection off, events are
//   dropped and the local log is removed.
// - Remote configuration: defaults, then a fetch that reads `remote_config.json` in the data
//   folder after a delay (offline, a broken file or `fetchFails` fail it), then activation,
//   which makes the fetched values the ones read.
//
// Tasks: a finished step hands its task to the continuation. IsCompleted() is true only for a
// step that finished with a result; a failed or cancelled one is not completed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/system.h"

namespace eng {

class Engine;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther
};
const char* DependencyStatusName(DependencyStatus s);

enum class TaskState { Completed, Faulted, Cancelled };
struct SdkTask {
  TaskState state = TaskState::Completed;
  std::string error;
  bool IsCompleted() const { return state == TaskState::Completed; }
};

enum class FetchStatus { Success, Failure, Pending };
const char* FetchStatusName(FetchStatus s);

// The SDK's default app instance.
struct AnalyticsApp {
  std::string name = "[DEFAULT]";
};

using EventValue = std::variant<long long, double, std::string>;
struct EventParameter {
  std::string name;
  EventValue value;
};
struct LoggedEvent {
  std::string name;
  std::vector<EventParameter> parameters;
};

class AnalyticsSim : public System {
 public:
  explicit AnalyticsSim(Engine& engine);

  // ---- settings (tests, the driver)
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  int failChecks = 0;         // that many checks answer UnavailableOther first
  double checkLatency = 0.3;  // real seconds
  double fetchLatency = 1.0;
  bool fetchFails = false;
  std::size_t logRotateBytes = 1 << 20;

  // ---- start-up
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
  int checks = 0;
  // Null until a check answered Available.
  const AnalyticsApp* DefaultApp() const { return app_ ? &*app_ : nullptr; }

  // ---- events
  void LogEvent(const std::string& name, std::vector<EventParameter> parameters = {});
  void LogEvent(const std::string& name, const std::string& parameter, long long value);
  void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
  // The one-line event of the screens (no parameters).
  void Log(const std::string& event) { LogEvent(event); }
  // Names of the events handed over, in order.
  const std::vector<std::string>& Events() const { return names_; }
  const std::vector<LoggedEvent>& Logged() const { return events_; }
  int CountOf(const std::string& event) const;
  void Clear();
  // Privacy: off drops every later event and removes the local log.
  void SetCollectionEnabled(bool on);
  bool collectionEnabled() const { return collection_; }
  std::filesystem::path LogFile() const;

  // ---- remote configuration
  void SetDefaults(std::map<std::string, bool> defaults, std::function<void(const SdkTask&)> done);
  void Fetch(std::function<void(const SdkTask&)> done);
  void Activate(std::function<void(const SdkTask&)> done);
  FetchStatus lastFetchStatus() const { return lastFetch_; }
  int fetches = 0;
  // The value in use: activated, else the default, else `fallback`.
  bool RemoteBool(const std::string& key, bool fallback = false) const;
  // Makes a value the activated one at once (tests).
  void SetRemoteBool(const std::string& key, bool value) { active_[key] = value; }
  std::filesystem::path RemoteConfigFile() const;

  void BeginFrame() override;

 private:
  struct Pending {
    double due;
    std::function<void()> fn;
  };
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
  std::vector<Pending> queue_;
};

}  // namespace eng
