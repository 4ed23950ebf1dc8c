#pragma once
// What the player must be told about saving beyond the store's own state: an inventory played
// from memory because its file cannot be read, a purchase refused because it could not be kept.
// The savers report here; the save notice shows it on every screen.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/system.h"

namespace eng {

class SaveStatus : public System {
 public:
  // A lasting problem of one saver, named by `source`; empty text clears it.
  void SetProblem(const std::string& source, std::string text);
  // The first lasting problem reported and not cleared, or "".
  std::string Problem() const;

  // A one-off message (why a purchase was refused), shown for a few seconds.
  void Flash(std::string text) {
    flash_ = std::move(text);
    flashShownAt_ = -1;
  }
  // The flash while it is due at time `now` (seconds): it stays up `seconds` from when it is
  // first asked for, then "".
  std::string FlashAt(double now, double seconds);

 private:
  std::vector<std::pair<std::string, std::string>> problems_;  // source, text
  std::string flash_;
  double flashShownAt_ = -1;
};

}  // namespace eng
