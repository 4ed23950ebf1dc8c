#pragma once
// A simulated analytics and remote-configuration SDK: it keeps the logged event names in
// order (the driver's `events` command reads them) and answers remote values set by tests.
#include <map>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace eng {

class AnalyticsSim : public System {
 public:
  // ---- analytics
  // Starts the SDK; `failStarts` makes that many attempts fail first (for retry tests).
  bool Initialize();
  bool initialized() const { return initialized_; }
  int failStarts = 0;
  int startAttempts = 0;

  // Logs one event by name, without parameters.
  void Log(const std::string& event);
  const std::vector<std::string>& Events() const { return events_; }
  int CountOf(const std::string& event) const;
  void Clear() { events_.clear(); }

  // ---- remote configuration
  void SetRemoteBool(const std::string& key, bool value) { remote_[key] = value; }
  // Fetches the remote values (counted, for tests).
  void Fetch() { ++fetches; }
  int fetches = 0;
  // Value of the last fetch; `fallback` when the service has none.
  bool RemoteBool(const std::string& key, bool fallback = false) const;

 private:
  bool initialized_ = false;
  std::vector<std::string> events_;
  std::map<std::string, bool> remote_;
};

}  // namespace eng
