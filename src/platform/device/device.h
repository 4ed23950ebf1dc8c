#pragma once
// What the game may ask of the device: memory, quality, vertical sync, network reachability,
// store pages, quitting and vibration. Set from the command line in headless
// runs and by the driver.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace eng {

class Engine;

enum class NetworkReachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

// Local calendar time, to the second.
struct DateTime {
  int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  // Seconds since 0001-01-01T00:00:00 (proleptic Gregorian), for differences.
  std::int64_t TotalSeconds() const;
  static DateTime FromTotalSeconds(std::int64_t s);
  // "YYYY-MM-DDTHH:MM:SS"; Parse accepts that form (and a space instead of T).
  std::string Iso() const;
  static bool Parse(const std::string& text, DateTime& out);
  bool operator==(const DateTime&) const = default;
};

class DeviceState : public System {
 public:
  DeviceState();
  int systemMemoryMB = 0;  // read from the OS unless overridden
  int qualityLevel = 2;
  int vSyncCount = 1;
  NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
  std::vector<std::string> openedUrls;
  int vibrations = 0;
  bool openUrlsOnDesktop = false;  // window mode hands store pages to the desktop
  std::string systemLanguage;      // the desktop's language, "zh", "en", ... (ReadSystemLanguage)
};

// Static access for game code.
struct Device {
  static int SystemMemoryMB();
  static int QualityLevel();
  static void SetQualityLevel(int level);
  static int VSyncCount();
  static void SetVSyncCount(int count);
  static NetworkReachability Reachability();
  static void SetReachability(NetworkReachability r);
  static bool Online() { return Reachability() != NetworkReachability::NotReachable; }
  static void OpenURL(const std::string& url);
  static void Quit();
  static void Vibrate();
  static const std::string& SystemLanguage();
  static DeviceState& State();
};

// Total physical memory in MB as the OS reports it.
int ReadSystemMemoryMB();
// The language of the user's locale (LC_ALL, else LC_MESSAGES, else LANG) as its two-letter
// code, lower case; "" for the C and POSIX locales or none.
std::string ReadSystemLanguage();

}  // namespace eng
