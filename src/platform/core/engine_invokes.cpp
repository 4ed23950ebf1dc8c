// Delayed and repeating calls of a component method by name.
#include <algorithm>

#include "engine_internal.h"
#include "platform/core/log.h"

namespace eng {

void Engine::AddInvoke(Component* owner, const std::string& method, double delay, double rate) {
  // A negative delay counts as zero; even then the call waits for a FireInvokes pass.
  invokes_.push_back({owner, owner->Life(), method, time_.time + std::max(0.0, delay), rate});
}

void Engine::CancelInvoke(Component* owner, const std::string& method) {
  // Entries are only marked, because a method called by FireInvokes may cancel: erasing here would
  // shift the indices that loop is using. An empty name matches all of the owner's calls.
  for (auto& inv : invokes_)
    if (inv.owner == owner && (method.empty() || inv.method == method)) inv.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, const std::string& method) const {
  for (auto& inv : invokes_)
    if (!inv.cancelled && inv.owner == owner && (method.empty() || inv.method == method)) return true;
  return false;
}

void Engine::FireInvokes() {
  // Calls added by an invoked method lie beyond this count and wait for the next pass.
  std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled || !invokes_[i].life->alive) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (invokes_[i].due > time_.time + kTimeEpsilon) continue;
    Component* c = invokes_[i].owner;
    std::string method = invokes_[i].method;
    // Rescheduled before the call, so the method can cancel its own repeat. The step builds on the
    // old due time: rate 0.5, due 1.0, fired at 1.2 gives 1.5.
    if (invokes_[i].rate >= 0)
      invokes_[i].due += std::max(invokes_[i].rate, 1e-4);
    else
      invokes_[i].cancelled = true;
    bool found = true;
    SafeCall(c, method.c_str(), [&] { found = c->CallMethod(method); });
    if (!found)
      Log::Error("Trying to Invoke method: " + std::string(c->TypeName()) + "." + method +
                 " couldn't be called.");
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& inv) { return inv.cancelled; }),
                 invokes_.end());
}

}  // namespace eng
