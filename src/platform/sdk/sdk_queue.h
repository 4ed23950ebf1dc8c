#pragma once
// Notifications of an SDK on their way to the game. An SDK answers on threads of its own and
// at times of its own; the game handles its answers only on the main thread at a frame
// boundary, never inside the call that caused them. An adapter posts every callback here
// (from any thread) and runs what is due in its BeginFrame.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class SdkQueue {
 public:
  // `what` names the SDK in the log when a handler throws.
  explicit SdkQueue(std::string what) : what_(std::move(what)) {}

  // Any thread: `fn` runs at the first frame boundary at or after `due` (the engine's real
  // time in seconds; 0: the next one).
  void Post(std::function<void()> fn, double due = 0);
  // Main thread, at a frame boundary: runs what is due at `now`, earliest first and in the
  // order posted; what they post waits for a later boundary. A handler that throws is logged
  // and the others still run.
  void RunDue(double now);
  // Makes everything waiting due at `now`.
  void BringForward(double now);
  std::size_t size() const;

 private:
  struct Item {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  std::string what_;
  mutable std::mutex mutex_;
  std::vector<Item> items_;
  std::uint64_t seq_ = 0;
};

}  // namespace eng
