/*
 * Keeps entries sorted by attach order, so joining and leaving find their place by binary search.
 * Leaving only blanks an entry, and the outermost walk erases the blanks once it ends. A version
 * change tells a running walk to look up its place again.
 */
#include "platform/core/hook_list.h"

#include <algorithm>

namespace eng {
namespace {

template <class V>
auto LowerBound(V& entries, std::uint64_t order) {
  return std::lower_bound(entries.begin(), entries.end(), order,
                          [](const auto& e, std::uint64_t o) { return e.order < o; });
}

}  // namespace

void HookList::Add(std::uint64_t order, Component* c) {
  auto it = LowerBound(entries_, order);
  // A returning member refills its own hole; nothing moves, so the version stays.
  if (it != entries_.end() && it->order == order) {
    if (!it->c) --holes_;
    it->c = c;
    return;
  }
  entries_.insert(it, {order, c});
  ++version_;
}

void HookList::Remove(std::uint64_t order) {
  auto it = LowerBound(entries_, order);
  if (it == entries_.end() || it->order != order || !it->c) return;
  // A hole, filled in by the next walk: deactivating a big subtree stays linear.
  it->c = nullptr;
  ++holes_;
}

// With orders 10, 20, 30, After(20) gives index 2.
std::size_t HookList::After(std::uint64_t order) const {
  return std::size_t(std::upper_bound(entries_.begin(), entries_.end(), order,
                                      [](std::uint64_t o, const Entry& e) { return o < e.order; }) -
                     entries_.begin());
}

void HookList::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.c == nullptr; });
  holes_ = 0;
  ++version_;
}

}  // namespace eng
