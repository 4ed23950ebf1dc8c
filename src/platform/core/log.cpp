/*
 * Stores log lines in one process-wide state, built on first use, and echoes them to stderr as two
 * switches allow. Debug, Warning and Error go through Write, which stores the line and decides on
 * the echo under the state's mutex; Last, Clear and SetEcho take the same mutex. Storing does not
 * depend on the echo, so a silenced line can still be read back through Last.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace eng {
namespace {

constexpr std::size_t kKeptLines = 4096;

struct LogState {
  std::mutex mutex;
  std::deque<LogLine> lines;
#ifdef NDEBUG
  bool debugBuild = false;
#else
  bool debugBuild = true;
#endif
  bool echoWarnings = true;
  bool echoDebug = false;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

std::string_view LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.push_back({level, std::string(text)});
  if (s.lines.size() > kKeptLines) s.lines.pop_front();
  // Errors share the warnings switch, so turning that off silences both.
  bool echo = level == LogLevel::Debug ? s.echoDebug : s.echoWarnings;
  if (echo) {
    std::fprintf(stderr, "[%.*s] %.*s\n", int(LevelName(level).size()), LevelName(level).data(),
                 int(text.size()), text.data());
  }
}

std::vector<LogLine> Log::Last(std::size_t n) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // With 10 lines kept, n = 3 gives the last 3, and 0 or 50 gives all 10.
  std::size_t count = (n == 0 || n > s.lines.size()) ? s.lines.size() : n;
  return {s.lines.end() - std::ptrdiff_t(count), s.lines.end()};
}

void Log::Clear() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
}

bool Log::IsDebugBuild() { return State().debugBuild; }
void Log::SetDebugBuild(bool on) { State().debugBuild = on; }

void Log::SetEcho(bool warnings, bool debug) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echoWarnings = warnings;
  s.echoDebug = debug;
}

}  // namespace eng
