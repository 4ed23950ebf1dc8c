#pragma once
// The components one per-frame hook runs on: live, started and with a hook of their own, in
// attach order. Hidden objects and components that never override the hook are not visited.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Component;

class HookList {
 public:
  // Joins at its attach order; joining again is harmless.
  void Add(std::uint64_t order, Component* c);
  // Leaves the list (a hole until the next walk ends, so a walk's place stays valid).
  void Remove(std::uint64_t order);

  // Calls f on each member in order. A member that joins behind the current one during a call
  // is visited this walk, one that leaves before its turn is not.
  template <class F>
  void ForEach(F&& f) {
    ++walking_;
    for (std::size_t i = 0; i < entries_.size();) {
      const Entry e = entries_[i];
      if (!e.c) {
        ++i;
        continue;
      }
      const std::uint64_t before = version_;
      f(e.c);
      i = version_ == before ? i + 1 : After(e.order);
    }
    if (--walking_ == 0 && holes_ > 0) Compact();
  }
  std::size_t size() const { return entries_.size() - holes_; }

 private:
  struct Entry {
    std::uint64_t order;
    Component* c;
  };
  std::size_t After(std::uint64_t order) const;
  void Compact();

  std::vector<Entry> entries_;
  std::uint64_t version_ = 0;  // bumped when entries move
  std::size_t holes_ = 0;
  int walking_ = 0;
};

}  // namespace eng
