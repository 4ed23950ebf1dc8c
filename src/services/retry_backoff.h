#pragma once
// How long to wait before asking a network again for what it just refused: doubling from the
// first wait up to the longest, and back to the first once a request succeeds. A real network
// throttles an app that asks again at once, and a player's data plan pays for every request.
#include <algorithm>

namespace services {

class RetryBackoff {
 public:
  explicit RetryBackoff(double first = 2, double longest = 64)
      : first_(first), longest_(longest), next_(first) {}
  // The wait before the next retry (each call waits longer).
  double Next() {
    double wait = next_;
    next_ = std::min(next_ * 2, longest_);
    return wait;
  }
  void Reset() { next_ = first_; }

 private:
  double first_, longest_, next_;
};

}  // namespace services
