#pragma once
// How our local SDKs behave: the ad networks, the connectivity checker, analytics and remote
// configuration. One set per engine, read from `ad_network.json` in the data folder when it
// exists (for manual play and soaks), changed field by field by the driver (`ads set KEY
// VALUE`) or a test. One table names every field for both.
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace eng {

class Engine;

struct SdkSimSettings {
  // ---- ad networks
  double fillRate = 1;          // chance that a load fills
  double loadLatencyMin = 0.3;  // real seconds from a load to its answer
  double loadLatencyMax = 1.2;
  double startLatency = 0.8;  // real seconds from a start to its answer
  bool startFails = false;    // the networks report a failed start
  // Loads asked while a start is under way wait for it, as real SDKs do; off, they fail.
  bool queueLoadsBeforeStart = true;
  double videoSeconds = 15;     // length of an interstitial video
  double skippableAfter = 5;    // its close button appears after this
  double rewardedSeconds = 30;  // length of a rewarded video
  // A rewarded video's close button appears after this; closed before the end it pays nothing.
  double rewardedSkippableAfter = 5;
  double appOpenSeconds = 5;
  double expirySeconds = 3600;  // a loaded full-screen ad goes stale after this (0: never)
  double showFailRate = 0;      // chance that a show fails although the ad is loaded
  bool paidEvents = true;       // the primary network reports what a shown ad earned
  int seed = 1;
  // ---- connectivity checker
  double checkSeconds = 0;    // a check answers after this; until the first answer it is pending
  bool walledGarden = false;  // a reachable network answers as a captive portal
  // ---- analytics and remote configuration
  bool fetchFails = false;  // the remote-configuration server answers with a failure
  int eventWindow = 1000;   // analytics events kept in memory, the newest
};

class SdkSimConfig : public System {
 public:
  explicit SdkSimConfig(Engine&);
  SdkSimSettings values;

  // Reads `file` (JSON) over the current values; false and an error in the log when broken,
  // and then nothing changes.
  bool Load(const std::string& file);
  // One field from text, checked as the file is; an empty string when done, else why not.
  std::string Set(const std::string& key, const std::string& text);
  // Every field's name, in table order.
  static std::vector<std::string> Keys();
  // A field's value as text.
  std::string Get(const std::string& key) const;
};

}  // namespace eng
