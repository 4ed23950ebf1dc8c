/*
 * Collects callbacks under a mutex and runs those that have come due. RunDue moves them to a local
 * list and releases the lock before calling them, so a handler can post again without deadlock.
 */
#include "platform/sdk/sdk_queue.h"

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/log.h"

namespace eng {

void SdkQueue::Post(std::function<void()> fn, double due) {
  std::lock_guard lock(mutex_);
  items_.push_back(Item{due, seq_++, std::move(fn)});
}

void SdkQueue::RunDue(double now) {
  std::vector<Item> due;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(items_, [&](Item& p) {
      // The margin absorbs rounding: 0.1 + 0.2 lands just above 0.3, yet runs at 0.3.
      if (p.due > now + 1e-9) return false;
      due.push_back(std::move(p));
      return true;
    });
  }
  std::sort(due.begin(), due.end(),
            [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (auto& p : due) {
    try {
      p.fn();
    } catch (...) {
      Log::Error(what_ + ": a notification handler failed: " + CurrentExceptionText());
    }
  }
}

void SdkQueue::BringForward(double now) {
  std::lock_guard lock(mutex_);
  // Overdue items keep their earlier time and still run first.
  for (auto& p : items_) p.due = std::min(p.due, now);
}

std::size_t SdkQueue::size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace eng
