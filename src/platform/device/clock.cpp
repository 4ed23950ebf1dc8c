#include "platform/device/clock.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>

#include "platform/core/engine.h"

namespace eng {
namespace {

// Seconds from 0001-01-01 to the Unix epoch.
constexpr std::int64_t kUnixEpochSeconds = 62135596800;

// The TZ the process started with, so that tests can put it back.
struct StartZone {
  std::optional<std::string> value;
  StartZone() {
    // Copied, because a later setenv may invalidate getenv's pointer. With TZ unset the optional
    // stays empty, which SetTimeZone tells apart from a set value.
    if (const char* tz = std::getenv("TZ")) value = tz;
  }
};
StartZone& Start() {
  static StartZone z;
  return z;
}

}  // namespace

// Calling Start here records the original TZ before it can be changed.
WallClock::WallClock(Engine& e) : engine_(e) { Start(); }

void WallClock::Set(const DateTime& local) {
  set_ = true;
  startTicks_ = LocalToUtc(local) * kTicksPerSecond;
  startReal_ = engine_.time().deviceTime;
}

void WallClock::UseSystemClock() { set_ = false; }

std::int64_t WallClock::UtcTicks() const {
  if (set_) {
    // A hair of slack so that 120 frames of 1/60 s read as 2 s, not 1.999.
    double elapsed = engine_.time().deviceTime - startReal_ + 1e-6;
    return startTicks_ + std::int64_t(std::floor(elapsed * double(kTicksPerSecond)));
  }
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ticks =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(since);
  return (kUnixEpochSeconds * kTicksPerSecond) + ticks.count();
}

DateTime WallClock::Now() const {
  std::int64_t ticks = UtcTicks();
  // Division rounds toward zero, so a negative remainder takes off one more second: -5 ticks gives
  // second -1, not 0.
  std::int64_t seconds = ticks / kTicksPerSecond - (ticks % kTicksPerSecond < 0 ? 1 : 0);
  return UtcToLocal(seconds);
}

void WallClock::SetTimeZone(const std::string& tz) {
  Start();
  if (!tz.empty())
    setenv("TZ", tz.c_str(), 1);
  else if (Start().value)
    setenv("TZ", Start().value->c_str(), 1);
  else
    unsetenv("TZ");
  // localtime_r is not required to look at TZ again by itself, so the change is applied here.
  tzset();
}

bool WallClock::KnownTimeZone(const std::string& tz) {
  if (tz.empty() || tz.find("..") != std::string::npos) return false;
  // A POSIX rule: a name of at least three letters (or <...>), then an offset.
  std::size_t n = 0;
  if (tz[0] == '<') {
    n = tz.find('>');
    n = n == std::string::npos ? 0 : n + 1;
  } else {
    while (n < tz.size() && std::isalpha(static_cast<unsigned char>(tz[n]))) ++n;
    if (n < 3) n = 0;
  }
  if (n > 0 && n < tz.size() &&
      (std::isdigit(static_cast<unsigned char>(tz[n])) || tz[n] == '+' || tz[n] == '-'))
    return true;
  // A zone file of the database, as the C library would read it.
  std::string name = tz[0] == ':' ? tz.substr(1) : tz;
  if (name.empty()) return false;
  const char* dir = std::getenv("TZDIR");
  std::string path =
      name[0] == '/' ? name : std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + name;
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  return in.read(magic, 4) && std::string(magic, 4) == "TZif";
}

DateTime WallClock::UtcToLocal(std::int64_t utcSeconds) {
  std::time_t t = std::time_t(utcSeconds - kUnixEpochSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return DateTime::FromTotalSeconds(utcSeconds);
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::int64_t WallClock::LocalToUtc(const DateTime& local) {
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // let the zone say whether summer time applies
  return std::int64_t(std::mktime(&tm)) + kUnixEpochSeconds;
}

WallClock& Clock::State() { return Engine::Current().Service<WallClock>(); }
DateTime Clock::Now() { return State().Now(); }
std::int64_t Clock::UtcTicks() { return State().UtcTicks(); }

}  // namespace eng
