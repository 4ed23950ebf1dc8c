/*
 * Turns moments into the text kept in storage and parses that text back. Writing a play date packs
 * UTC ticks and the local flag into one integer; reading splits them and picks the conversion from
 * the two flag bits. Both readers give nothing unless the whole text parses to a date in range.
 */
#include "rewards/reward_dates.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/device/clock.h"

namespace rewards {
namespace {

constexpr std::uint64_t kTicksMask = (std::uint64_t(1) << 62) - 1;
constexpr std::uint64_t kUtcKind = std::uint64_t(1) << 62;
constexpr std::uint64_t kLocalKind = std::uint64_t(1) << 63;
// The last tick of 9999-12-31, the latest date there is.
constexpr std::int64_t kMaxTicks = 3155378975999999999;

}  // namespace

std::int64_t ToBinaryDate(std::int64_t utcTicks) {
  // One second after the start of year 1 is 10000000 ticks, which with bit 63 set is written as
  // -9223372036844775808.
  std::uint64_t bits = (std::uint64_t(utcTicks) & kTicksMask) | kLocalKind;
  return std::int64_t(bits);
}

std::string PlayDateText(std::int64_t utcTicks) { return std::to_string(ToBinaryDate(utcTicks)); }

std::optional<eng::DateTime> ReadPlayDate(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  // strtoll would accept a leading space or plus sign, so both are refused here; the end test
  // refuses trailing characters.
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size() || text.front() == ' ' || text.front() == '+')
    return std::nullopt;
  std::uint64_t bits = std::uint64_t(v);
  std::int64_t ticks = std::int64_t(bits & kTicksMask);
  // The 62 bits can hold ticks beyond year 9999, so the mask alone is not enough.
  if (ticks > kMaxTicks) return std::nullopt;
  std::int64_t seconds = ticks / eng::kTicksPerSecond;
  bool local = bits & kLocalKind, utc = bits & kUtcKind;
  if (local && utc) return std::nullopt;  // no such kind
  if (local) return eng::WallClock::UtcToLocal(seconds);
  return eng::DateTime::FromTotalSeconds(seconds);
}

std::string TimeRewardText(const eng::DateTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                t.second);
  return buf;
}

std::optional<eng::DateTime> ReadTimeRewardText(const std::string& text) {
  eng::DateTime t;
  if (eng::DateTime::Parse(text, t)) return t;
  int used = 0;
  int n = std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &t.month, &t.day, &t.year, &t.hour,
                      &t.minute, &t.second, &used);
  // %2d would accept a sign, as in -5, so signs are refused separately.
  if (n != 6 || std::size_t(used) != text.size() || text.find_first_of("+-") != std::string::npos)
    return std::nullopt;
  // The same range checks as the ISO form.
  eng::DateTime checked;
  if (!eng::DateTime::Parse(t.Iso(), checked)) return std::nullopt;
  return checked;
}

}  // namespace rewards
