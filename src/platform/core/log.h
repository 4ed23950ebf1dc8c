#pragma once
// Engine log: plain lines with a level, kept in memory for the driver and echoed to stderr.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Last n lines (all when n is 0), oldest first.
  static std::vector<LogLine> Last(std::size_t n);
  static void Clear();

  // Debug builds print extra lines; release builds of the game leave them out.
  static bool IsDebugBuild();
  static void SetDebugBuild(bool on);

  // Echo to stderr (on by default for warnings and errors; debug lines only when verbose).
  static void SetEcho(bool warnings, bool debug);
};

std::string_view LevelName(LogLevel level);

}  // namespace eng
