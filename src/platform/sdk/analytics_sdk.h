#pragma once
// The analytics and remote-configuration SDK as the game sees it. Our simulator
// (analytics_sim.h) is one implementation; an adapter for a real backend implements the same
// two classes (docs/services.md). Every continuation runs on the main thread at a frame
// boundary (sdk_queue.h), never inside the call that started the step.
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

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

// A finished asynchronous step as its continuation receives it. Finished covers every way it
// can end (with a result, faulted, cancelled); only a step handed over before its end is not
// completed.
enum class TaskState { Running, Completed, Faulted, Cancelled };
struct SdkTask {
  TaskState state = TaskState::Completed;
  std::string error;
  bool IsCompleted() const { return state != TaskState::Running; }
  bool IsCompletedSuccessfully() const { return state == TaskState::Completed; }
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

class AnalyticsBackend {
 public:
  virtual ~AnalyticsBackend() = default;
  // Checks (and where it can, fixes) what the SDK needs on the device; `done` gets the status.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Null until a check answered Available.
  virtual const AnalyticsApp* DefaultApp() const = 0;
  // Hands one event over; never fails towards the caller.
  virtual void LogEvent(const std::string& name, std::vector<EventParameter> parameters = {}) = 0;
  // Privacy: off drops every later event and forgets what was kept on the device.
  virtual void SetCollectionEnabled(bool on) = 0;
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  virtual void SetDefaults(std::map<std::string, bool> defaults,
                           std::function<void(const SdkTask&)> done) = 0;
  // Fetches the server's values; the task is faulted when the server could not be asked, and
  // lastFetchStatus() tells how the last fetch went.
  virtual void Fetch(std::function<void(const SdkTask&)> done) = 0;
  // Makes the fetched values the ones read.
  virtual void Activate(std::function<void(const SdkTask&)> done) = 0;
  virtual FetchStatus lastFetchStatus() const = 0;
  // The value in use: activated, else the default, else `fallback`.
  virtual bool RemoteBool(const std::string& key, bool fallback = false) const = 0;
};

// The backends in use: the ones plugged in (UseSdks in sdk.h), else our simulator.
AnalyticsBackend& AnalyticsSdk(Engine& engine);
RemoteConfig& RemoteConfigSdk(Engine& engine);

}  // namespace eng
