#pragma once
// The wall clock and the local time zone: every date and time the game reads comes from here.
// By default it is the system's clock in the zone of TZ (or the system's zone); the driver
// (`clock DATETIME`), the command line (--clock) and tests start it at a given local time, after
// which it advances with the engine's real time. Times are kept in UTC and turned into local
// calendar time on reading, so a daylight-saving change moves the local time as a device would.
#include <cstdint>
#include <string>

#include "platform/core/system.h"
#include "platform/device/device.h"

namespace eng {

class Engine;

// 100-nanosecond ticks per second, the unit of UtcTicks.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

class WallClock : public System {
 public:
  explicit WallClock(Engine& e);

  // From now on the clock reads `local` (in the current zone) and advances with real time.
  void Set(const DateTime& local);
  // Back to the system's clock.
  void UseSystemClock();
  bool isSet() const { return set_; }

  // UTC ticks of 100 ns since 0001-01-01T00:00:00.
  std::int64_t UtcTicks() const;
  // Local calendar time, to the second.
  DateTime Now() const;

  // The local zone: a TZ value ("Europe/Berlin", "JST-9"); empty restores the zone the process
  // started with. Process-wide, like the device's own setting.
  static void SetTimeZone(const std::string& tz);
  // Whether a TZ value names a zone: a zone of the system's database ("Asia/Shanghai", "UTC") or
  // a POSIX rule with a name and an offset ("JST-9"). An unknown name would silently read as UTC.
  static bool KnownTimeZone(const std::string& tz);
  // Conversions in the current zone. Seconds count from 0001-01-01T00:00:00 UTC. A local time
  // that does not exist (skipped by a daylight-saving change) is read as the zone would after it.
  static DateTime UtcToLocal(std::int64_t utcSeconds);
  static std::int64_t LocalToUtc(const DateTime& local);

 private:
  Engine& engine_;
  bool set_ = false;
  std::int64_t startTicks_ = 0;  // UTC ticks at the moment it was set
  double startReal_ = 0;         // engine real time at that moment
};

// Static access for game code: the current engine's clock.
struct Clock {
  static DateTime Now();
  static std::int64_t UtcTicks();
  static WallClock& State();
};

}  // namespace eng
