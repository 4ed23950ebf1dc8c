#pragma once
// Failures the game code can cause, and the one-line catch-all many operations are wrapped in.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace eng {

// Using a reference that was never set or whose target has been destroyed.
struct MissingReference : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An index past either end of an array or list.
struct IndexOutOfRange : std::out_of_range {
  using std::out_of_range::out_of_range;
};

[[noreturn]] void ThrowIndex(long index, std::size_t size);

// Checked element access, signed so that -1 is caught too.
template <class Container>
auto& At(Container& c, long index) {
  if (index < 0 || std::size_t(index) >= std::size(c)) ThrowIndex(index, std::size(c));
  return c[std::size_t(index)];
}

// Runs f; whatever it throws ends it quietly, keeping what it already did.
template <class F>
void CatchAll(F&& f) noexcept {
  try {
    f();
  } catch (...) {
  }
}

// As CatchAll, but the failure is written to the log in debug builds.
template <class F>
void CatchAllLogged(std::string_view where, F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    if (Log::IsDebugBuild()) Log::Debug(std::string(where) + ": " + e.what());
  } catch (...) {
    if (Log::IsDebugBuild()) Log::Debug(std::string(where) + ": unknown failure");
  }
}

// Text of the exception currently being handled (for logging inside catch blocks).
std::string CurrentExceptionText();

}  // namespace eng
