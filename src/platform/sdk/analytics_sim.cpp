#include "platform/sdk/analytics_sim.h"

#include <algorithm>

namespace eng {

bool AnalyticsSim::Initialize() {
  ++startAttempts;
  if (failStarts > 0) {
    --failStarts;
    return false;
  }
  initialized_ = true;
  return true;
}

void AnalyticsSim::Log(const std::string& event) { events_.push_back(event); }

int AnalyticsSim::CountOf(const std::string& event) const {
  return int(std::count(events_.begin(), events_.end(), event));
}

bool AnalyticsSim::RemoteBool(const std::string& key, bool fallback) const {
  auto it = remote_.find(key);
  return it == remote_.end() ? fallback : it->second;
}

}  // namespace eng
