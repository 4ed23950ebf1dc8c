#pragma once
// The two stored forms of a moment that the rewards keep.
//
// "PlayDate" is a binary date: bits 0-61 hold UTC ticks of 100 ns since 0001-01-01, bit 62 is
// clear and bit 63 set (a local time), written as a signed decimal (so it is negative). Reading
// turns it back into local time. A value with bit 62 set holds UTC ticks read as UTC; one with
// both clear holds the local wall time itself.
//
// "TIME_REWARD_KEY" is a local date and time as text, "MM/dd/yyyy HH:mm:ss"; reading also
// accepts the ISO form.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/device/device.h"

namespace rewards {

// The binary date of a moment given in UTC ticks.
std::int64_t ToBinaryDate(std::int64_t utcTicks);
std::string PlayDateText(std::int64_t utcTicks);
// The local time a "PlayDate" value stands for; nothing when it cannot be read.
std::optional<eng::DateTime> ReadPlayDate(const std::string& text);

std::string TimeRewardText(const eng::DateTime& local);
// Nothing when the text cannot be read.
std::optional<eng::DateTime> ReadTimeRewardText(const std::string& text);

// The same local calendar day.
inline bool SameDate(const eng::DateTime& a, const eng::DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

}  // namespace rewards
