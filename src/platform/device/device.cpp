/*
 * Converts calendar times to and from a count of seconds, reads memory size and language from the
 * OS, and gives game code static access to the device's settings. The settings live in a
 * DeviceState that the current engine hands out as a service, so the static Device calls need a
 * current engine. Its constructor asks the OS once, and later reads return the stored values. The
 * setters just store, while OpenURL may also start a process and Quit passes the request on to the
 * engine.
 */
#include "platform/device/device.h"

#include <sys/sysinfo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace eng {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// m must be 1 to 12, since it indexes the table unchecked.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 0001-01-01 to y-m-d.
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, so a leap day is the last day of its year. 2000-02-29 becomes
  // year 1999, day 365 counted from 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are first moved down to get the floor: -1
  // gives era -1 and year 399 within it.
  std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  unsigned yoe = unsigned(y - era * 400);
  // Gives the days before the month, counted from March: April is month 1, (153 + 2) / 5 = 31.
  unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
  unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + std::int64_t(doe) - 306;  // days since 0000-03-01 shifted to 0001-01-01
}

}  // namespace

std::int64_t DateTime::TotalSeconds() const {
  std::int64_t days = DaysFromCivil(year, month, day);
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromTotalSeconds(std::int64_t s) {
  std::int64_t days = s / 86400;
  std::int64_t rem = s % 86400;
  // Division rounds toward zero, so a negative count borrows a day: -1 becomes day -1 with 86399
  // seconds, 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  days += 306;
  std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  unsigned doe = unsigned(days - era * 146097);
  // Takes the leap days out before dividing by 365. The era's last day, 146096, gives 145999 / 365
  // = 399 and not 400.
  unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int y = int(yoe) + int(era) * 400;
  unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  unsigned mp = (5 * doy + 2) / 153;
  int d = int(doy - (153 * mp + 2) / 5 + 1);
  int m = int(mp < 10 ? mp + 3 : mp - 9);
  DateTime t;
  // January and February were counted with the year before, so they get it back here.
  t.year = y + (m <= 2);
  t.month = m;
  t.day = d;
  t.hour = int(rem / 3600);
  t.minute = int(rem % 3600 / 60);
  t.second = int(rem % 60);
  return t;
}

std::string DateTime::Iso() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

bool DateTime::Parse(const std::string& text, DateTime& out) {
  DateTime t;
  char sep = 0;
  int used = 0;
  // %n does not add to the count of 7, and `used` stays 0 if the match stops early.
  int n = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &sep, &t.hour,
                      &t.minute, &t.second, &used);
  // The whole text, and no signs: %d alone would take "T-1:00:00" as hour -1.
  if (n != 7 || (sep != 'T' && sep != ' ') || std::size_t(used) != text.size() ||
      text.find_first_of("+-", 10) != std::string::npos)
    return false;
  // The month is tested before DaysInMonth uses it as an index.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour < 0 ||
      t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59 || t.year < 1)
    return false;
  out = t;
  return true;
}

int ReadSystemMemoryMB() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return 0;
  // totalram counts units of mem_unit bytes; the product is widened to 64 bits before it is scaled
  // down.
  return int((unsigned long long)info.totalram * info.mem_unit / (1024ull * 1024ull));
}

std::string ReadSystemLanguage() {
  // The first variable that is not empty decides, even when it names the C locale and the answer
  // is "".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string locale = value;
    if (locale == "C" || locale.rfind("C.", 0) == 0 || locale == "POSIX") return "";
    std::string code;
    for (char c : locale) {
      // Stops at the first character that is not a letter: "zh_CN.UTF-8" gives "zh".
      if (!std::isalpha(static_cast<unsigned char>(c))) break;
      code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
  }
  return "";
}

DeviceState::DeviceState() {
  systemMemoryMB = ReadSystemMemoryMB();
  systemLanguage = ReadSystemLanguage();
}

DeviceState& Device::State() { return Engine::Current().Service<DeviceState>(); }
int Device::SystemMemoryMB() { return State().systemMemoryMB; }
const std::string& Device::SystemLanguage() { return State().systemLanguage; }
int Device::QualityLevel() { return State().qualityLevel; }
void Device::SetQualityLevel(int level) { State().qualityLevel = level; }
int Device::VSyncCount() { return State().vSyncCount; }
void Device::SetVSyncCount(int count) { State().vSyncCount = count; }
NetworkReachability Device::Reachability() { return State().reachability; }
void Device::SetReachability(NetworkReachability r) { State().reachability = r; }

void Device::OpenURL(const std::string& url) {
  auto& s = State();
  // Recorded and logged even when nothing is opened, so a headless run can still see the request.
  s.openedUrls.push_back(url);
  Log::Debug("open url " + url);
  if (!s.openUrlsOnDesktop) return;
  // Only web addresses go to the desktop's opener, passed as one argument without a shell.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return;
  if (std::system("command -v xdg-open >/dev/null 2>&1") != 0) return;
  // Twice forked and the middle one reaped, so the opener is never left behind as a zombie.
  pid_t middle = fork();
  if (middle == 0) {
    if (fork() == 0) {
      execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
      // execlp returns only on failure; _exit then leaves without running the parent's exit
      // handlers or flushing its copied buffers.
      _exit(127);
    }
    _exit(0);
  }
  // After a failed fork the value is -1, which waitpid would take as "any child".
  if (middle > 0) waitpid(middle, nullptr, 0);
}

void Device::Quit() { Engine::Current().RequestQuit(); }

void Device::Vibrate() { State().vibrations++; }

}  // namespace eng
