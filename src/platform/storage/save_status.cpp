/*
 * Keeps one text per source in the order of first report, so a changed text keeps its place and
 * the front one shows until its own source clears it.
 */
#include "platform/storage/save_status.h"

#include <algorithm>

namespace eng {

void SaveStatus::SetProblem(const std::string& source, std::string text) {
  auto it = std::find_if(problems_.begin(), problems_.end(), [&](auto& p) { return p.first == source; });
  if (text.empty()) {
    if (it != problems_.end()) problems_.erase(it);
  } else if (it != problems_.end()) {
    it->second = std::move(text);
  } else {
    problems_.emplace_back(source, std::move(text));
  }
}

std::string SaveStatus::Problem() const {
  return problems_.empty() ? std::string() : problems_.front().second;
}

std::string SaveStatus::FlashAt(double now, double seconds) {
  if (flash_.empty()) return {};
  // A negative time means not asked for yet; the first call starts the clock.
  if (flashShownAt_ < 0) flashShownAt_ = now;
  if (now - flashShownAt_ < seconds) return flash_;
  flash_.clear();
  return {};
}

}  // namespace eng
