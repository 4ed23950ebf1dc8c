#pragma once
// A simulated advertising SDK with two networks (the primary one and the fallback one).
//
// The game's ad service talks to it the way it would talk to a real SDK: start a network,
// load an ad of a format, ask whether it is ready, show it, hide a banner. A full-screen ad
// stays "on screen" until the driver or a test finishes, skips or closes it. Like a real SDK,
// notifications are not delivered inside the call that caused them: they are queued and
// delivered at the start of the next frame, on the main thread.
//
// Readiness: with fill on (the default) every load request fills at once and every format
// starts ready; with fill off (`ads none`) nothing is ready and loads fail.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/system.h"

namespace eng {

enum class AdNetwork { Primary = 0, Secondary = 1 };

enum class AdFormat {
  Banner = 0,
  SmartBanner,
  RectBanner,
  Interstitial,
  Rewarded,
  RewardedInterstitial,
  AppOpen
};
inline constexpr int kAdFormatCount = 7;

const char* AdFormatName(AdFormat f);
bool IsFullScreen(AdFormat f);

// One thing the game asked of the SDK, or one thing that happened on screen.
struct AdRecord {
  AdNetwork network;
  AdFormat format;
  std::string what;  // "start", "load", "show", "show-failed", "hide", "finish", "skip", "close"
};

// Notifications, as an SDK's listener interface would deliver them.
struct AdListener {
  std::function<void(AdNetwork, AdFormat)> loaded;
  std::function<void(AdNetwork, AdFormat, const std::string& message)> failedToLoad;
  std::function<void(AdNetwork, AdFormat)> opened;
  std::function<void(AdNetwork, AdFormat, const std::string& message)> failedToShow;
  // Watched to the end: amount and reward type as the SDK reports them.
  std::function<void(AdNetwork, AdFormat, double amount, const std::string& type)> rewarded;
  std::function<void(AdNetwork, AdFormat)> closed;
};

class AdNetworkSim : public System {
 public:
  AdNetworkSim();

  // ---- control (driver: `ads ready|none`, tests)
  // Fill on: everything ready now and every later load fills. Fill off: nothing ready, loads fail.
  void SetAllReady(bool ready);
  void SetReady(AdFormat f, bool ready, AdNetwork n = AdNetwork::Primary);
  bool fill() const { return fill_; }

  // ---- SDK side, called by the game's ad service
  void Start(AdNetwork n = AdNetwork::Primary);
  bool Started(AdNetwork n = AdNetwork::Primary) const { return started_[int(n)]; }
  // Requests an ad; loaded or failed-to-load follows on the next frame.
  void Load(AdFormat f, AdNetwork n = AdNetwork::Primary);
  bool Ready(AdFormat f, AdNetwork n = AdNetwork::Primary) const;
  // Full-screen formats: shows the ready ad (it is used up) and returns true; returns false and
  // reports failed-to-show when none is ready or another ad is on screen. Banners: makes it visible.
  bool Show(AdFormat f, AdNetwork n = AdNetwork::Primary);
  // Banners only: hides it.
  void Hide(AdFormat f, AdNetwork n = AdNetwork::Primary);
  bool BannerVisible(AdFormat f, AdNetwork n = AdNetwork::Primary) const;
  void SetListener(AdListener l) { listener_ = std::move(l); }

  // ---- the ad on screen (driver: `ads finish|skip|close`)
  struct OnScreen {
    AdNetwork network;
    AdFormat format;
  };
  const std::optional<OnScreen>& onScreen() const { return onScreen_; }
  // Watched to the end: a rewarded format earns its reward, then closes.
  bool Finish();
  // Left before the end: closes without reward.
  bool Skip();
  // Closes the ad on screen (no reward).
  bool Close();

  // ---- what happened
  const std::vector<AdRecord>& Records() const { return records_; }
  // How many times the game asked for `what` ("load", "show", ...) of a format on a network.
  int Count(AdFormat f, const std::string& what, AdNetwork n = AdNetwork::Primary) const;
  // Count over both networks.
  int CountAny(AdFormat f, const std::string& what) const;
  int Shown(AdFormat f) const { return CountAny(f, "show"); }
  void ClearRecords() { records_.clear(); }

  // Delivers queued notifications.
  void BeginFrame() override;
  int Order() const override { return -50; }

 private:
  void Record(AdNetwork n, AdFormat f, std::string what);
  void Queue(std::function<void()> fn) { queued_.push_back(std::move(fn)); }
  bool EndOnScreen(const char* what, bool reward);

  bool fill_ = true;
  bool started_[2] = {false, false};
  bool ready_[2][kAdFormatCount] = {};
  bool visible_[2][kAdFormatCount] = {};
  std::optional<OnScreen> onScreen_;
  std::vector<AdRecord> records_;
  std::vector<std::function<void()>> queued_;
  AdListener listener_;
};

}  // namespace eng
