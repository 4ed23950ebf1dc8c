#pragma once
// What the ad-service tests share: a stand-in for a screen's completion handler, and a look at
// the engine log.
#include <string>

#include "platform/core/component.h"
#include "platform/core/log.h"

namespace ad_test {

// Counts the payments of one handler type, like the screens' completion handlers.
class MenuHandler : public eng::Component {
  ENG_COMPONENT(MenuHandler)
 public:
  MenuHandler() {
    Expose("RewardCoins", [this] { ++paid; });
  }
  int paid = 0;
};

// Whether the engine log holds exactly this line.
inline bool LogHas(const std::string& line) {
  for (auto& l : eng::Log::Last(0))
    if (l.text == line) return true;
  return false;
}

}  // namespace ad_test
