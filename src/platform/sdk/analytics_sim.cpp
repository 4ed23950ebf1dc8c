/*
 * Simulates analytics and remote configuration on the local machine. Asynchronous steps post their
 * continuations to one queue with a due time on the device clock, and BeginFrame runs those that
 * are due. Events skip the queue: LogEvent writes them to disk and memory within the call. For
 * remote values, Fetch fills fetched_, Activate copies that to active_, and RemoteBool reads
 * active_ before defaults_, so a fetched value has no effect until it is activated.
 */
#include "platform/sdk/analytics_sim.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/storage/files.h"

namespace eng {

AnalyticsSim::AnalyticsSim(Engine& engine)
    : settings(engine.Service<SdkSimConfig>().values), engine_(engine) {}

// A negative delay counts as zero, and even a zero delay goes through the queue, so `fn` waits for
// BeginFrame.
void AnalyticsSim::At(double delay, std::function<void()> fn) {
  queue_.Post(std::move(fn), engine_.time().deviceTime + std::max(0.0, delay));
}

void AnalyticsSim::BeginFrame() { queue_.RunDue(engine_.time().deviceTime); }

void AnalyticsSim::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  ++checks;
  At(checkLatency, [this, done = std::move(done)] {
    // Read when the answer is due, so a change during the latency still counts. With failChecks at
    // 2, two answers are UnavailableOther and the third gives dependencyStatus.
    DependencyStatus s = dependencyStatus;
    if (failChecks > 0) {
      --failChecks;
      s = DependencyStatus::UnavailableOther;
    }
    // Set before `done` runs, so the handler already finds DefaultApp(). A later failed check does
    // not clear it.
    if (s == DependencyStatus::Available) app_ = AnalyticsApp{};
    if (done) done(s);
  });
}

// ---------------------------------------------------------------- events

std::filesystem::path AnalyticsSim::LogFile() const { return DataFolder() / "analytics_events.jsonl"; }

void AnalyticsSim::Append(const LoggedEvent& e) {
  nlohmann::ordered_json line;
  line["time"] = engine_.Service<WallClock>().Now().Iso();
  line["name"] = e.name;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (auto& p : e.parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  line["parameters"] = params;
  // The replace handler substitutes invalid UTF-8 in names or values, where the default one would
  // throw.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  auto file = LogFile();
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  // A missing file sets `ec` and skips rotation. At the default limit of 1048576, a file of
  // 1048500 bytes and a line of 100 make 1048600, so the file becomes ".1" and the line starts a
  // new one.
  if (!ec && size + text.size() > logRotateBytes) {
    auto old = file;
    old += ".1";
    std::filesystem::rename(file, old, ec);
  }
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << text;
  if (!out) Log::Warning("analytics: cannot append to " + file.string());
}

void AnalyticsSim::LogEvent(const std::string& name, std::vector<EventParameter> parameters) {
  if (!collection_) return;
  LoggedEvent e{name, std::move(parameters)};
  names_.push_back(name);
  // Must come before the move below, which takes the contents of `e`.
  Append(e);
  events_.push_back(std::move(e));
  // The local log keeps them all; memory keeps a window of the newest.
  if (std::size_t window = std::size_t(std::max(1, settings.eventWindow)); names_.size() > window) {
    // Both vectors are cut alike, so an index means the same event in each. With a window of 3 and
    // 4 events, the first is dropped.
    names_.erase(names_.begin(), names_.end() - window);
    events_.erase(events_.begin(), events_.end() - window);
  }
}

int AnalyticsSim::CountOf(const std::string& event) const {
  return int(std::count(names_.begin(), names_.end(), event));
}

void AnalyticsSim::Clear() {
  names_.clear();
  events_.clear();
}

void AnalyticsSim::SetCollectionEnabled(bool on) {
  collection_ = on;
  if (on) return;
  std::error_code ec;
  auto file = LogFile();
  // Covers the current log and the rotated one; a file that does not exist is no error here.
  std::filesystem::remove(file, ec);
  file += ".1";
  std::filesystem::remove(file, ec);
}

// ---------------------------------------------------------------- remote configuration

std::filesystem::path AnalyticsSim::RemoteConfigFile() const { return DataFolder() / "remote_config.json"; }

void AnalyticsSim::SetDefaults(std::map<std::string, bool> defaults,
                               std::function<void(const SdkTask&)> done) {
  // Merges into earlier defaults and takes effect at once, before `done` is called.
  for (auto& [k, v] : defaults) defaults_[k] = v;
  At(0, [done = std::move(done)] {
    if (done) done(SdkTask{});
  });
}

void AnalyticsSim::Fetch(std::function<void(const SdkTask&)> done) {
  ++fetches;
  // Reachability is taken when the fetch starts, whereas `fetchFails` and the file are read when
  // it answers.
  bool offline = engine_.Service<DeviceState>().reachability == NetworkReachability::NotReachable;
  At(fetchLatency, [this, offline, done = std::move(done)] {
    SdkTask task;
    std::map<std::string, bool> values;
    if (offline || settings.fetchFails) {
      task = {TaskState::Faulted, offline ? "network unreachable" : "the server did not answer"};
    } else if (auto bytes = ReadFileBytes(RemoteConfigFile())) {
      try {
        auto j = nlohmann::json::parse(*bytes);
        if (!j.is_object()) throw std::runtime_error("not an object");
        for (auto& [k, v] : j.items()) {
          if (!v.is_boolean()) throw std::runtime_error("field " + k + " is not true or false");
          values[k] = v.get<bool>();
        }
      } catch (const std::exception& e) {
        task = {TaskState::Faulted, RemoteConfigFile().string() + ": " + e.what()};
      }
    }
    // No file: the server has no values, and the defaults stay in use.
    lastFetch_ = task.IsCompletedSuccessfully() ? FetchStatus::Success : FetchStatus::Failure;
    if (task.IsCompletedSuccessfully()) {
      // Replaced only after a full parse, so one bad field leaves the previous fetch intact.
      fetched_ = std::move(values);
      hasFetched_ = true;
    } else {
      Log::Warning("remote configuration: fetch failed: " + task.error);
    }
    if (done) done(task);
  });
}

void AnalyticsSim::Activate(std::function<void(const SdkTask&)> done) {
  At(0, [this, done = std::move(done)] {
    // Replaces the whole map, so a key absent from the latest fetch falls back to its default.
    // Without a successful fetch, active_ stays as it is.
    if (hasFetched_) active_ = fetched_;
    if (done) done(SdkTask{});
  });
}

bool AnalyticsSim::RemoteBool(const std::string& key, bool fallback) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return fallback;
}

}  // namespace eng
