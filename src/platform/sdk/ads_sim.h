#pragma once
// Our local advertising SDK, one implementation of both networks of ad_sdk.h, behaving as the
// real services would on a phone:
//
// - Everything is asynchronous. Start, load and show answer later, after a latency drawn from
//   the settings, and always on the main thread at a frame boundary (BeginFrame): never inside
//   the call that caused them. A notification caused by a handler comes on a later frame.
// - Loads fill at the fill rate (`ads ready`: always, `ads none`: never); a load while the
//   device is offline fails; a load asked while the start is under way waits for it. Loaded
//   full-screen ads go stale after `expirySeconds`; a show fails now and then at `showFailRate`.
// - A full-screen ad (interstitial, rewarded video, rewarded interstitial, app-open) is a
//   real overlay: an "advert" card over everything with a countdown and a close button that
//   appears once the video may be skipped or has finished. It takes every pointer and blocks
//   the game's input until it closes. A rewarded video earns its reward when it has played to
//   the end; closed before, it earns nothing. Banners are boxes at their positions while they
//   are loaded and shown.
// - The driver (`ads finish|skip|close`) or a test ends the ad on screen; in the window the
//   player waits for the close button and clicks it.
//
// Settings: sim_settings.h (`ad_network.json`, `ads set`).
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/system.h"
#include "platform/sdk/ad_sdk.h"
#include "platform/sdk/sdk_queue.h"
#include "platform/sdk/sim_settings.h"

namespace eng {

class Engine;
class GameObject;
class Text;

// One thing the game asked of the SDK, or one thing that happened on screen.
struct AdRecord {
  AdNetwork network;
  AdFormat format;
  std::string what;  // "start", "load", "show", "show-failed", "hide", "finish", "skip", "close"
};

class AdNetworkSim;

// An ad object of the simulator.
class SimAd : public PrimaryAd {
 public:
  SimAd(AdNetworkSim* sim, AdFormat format, const std::string& unitId, AdPosition position)
      : PrimaryAd(format, unitId, position), sim_(sim) {}
  bool IsLoaded() const override { return loaded_ && !destroyed_; }
  bool visible() const override { return visible_ && IsLoaded(); }
  void Load() override;
  void Show() override;
  void Hide() override;
  void Destroy() override;

 private:
  friend class AdNetworkSim;
  AdNetworkSim* sim_;
  bool loaded_ = false, loading_ = false, visible_ = false, destroyed_ = false;
  int loadSerial_ = 0;
  double expiresAt_ = 0;
};

class AdNetworkSim : public System, public PrimaryAdSdk, public SecondaryAdSdk {
 public:
  explicit AdNetworkSim(Engine& engine);
  ~AdNetworkSim() override;

  // The engine's settings of the simulated SDKs.
  SdkSimSettings& settings;
  // Reads `file` (JSON) over the current settings; false and an error in the log when broken.
  bool LoadSettings(const std::string& file);
  // One setting from text (driver: `ads set KEY VALUE`); empty when done, else why not.
  std::string Set(const std::string& key, const std::string& value);

  // ---- control (driver: `ads ready|none`, tests)
  // On: every load fills and loads under way answer at once. Off: nothing fills, and ads
  // already loaded expire.
  void SetAllReady(bool ready);
  bool fill() const { return settings.fillRate > 0; }

  // ---- primary network
  void Initialize(const std::string& appId,
                  std::function<void(bool ok, const std::string& message)> done) override;
  bool initialized(AdNetwork n = AdNetwork::Primary) const { return started_[int(n)]; }
  void SetTestDeviceIds(std::vector<std::string> ids) override { testDevices_ = std::move(ids); }
  const std::vector<std::string>& testDeviceIds() const { return testDevices_; }
  // On: the game's clocks stand still while a full-screen ad is on screen.
  void SetAppPauseOnBackground(bool on) override { pauseOnBackground_ = on; }
  AdHandle CreateAd(AdFormat format, const std::string& unitId,
                    AdPosition position = AdPosition::TopLeft) override;
  void SetAppStateListener(std::function<void(AppState)> l) override { appState_ = std::move(l); }

  // ---- secondary network
  void InitializeSecondary(const std::string& gameId, bool testMode, ISecondaryInitListener* listener,
                           std::shared_ptr<Liveness> guard = {}) override;
  void LoadSecondary(const std::string& placement, ISecondaryLoadListener* listener,
                     std::shared_ptr<Liveness> guard = {}) override;
  void ShowSecondary(const std::string& placement, ISecondaryShowListener* listener,
                     std::shared_ptr<Liveness> guard = {}) override;
  bool SecondaryLoaded(const std::string& placement) const;

  // ---- the ad on screen (driver: `ads finish|skip|close`)
  struct OnScreen {
    AdNetwork network;
    AdFormat format;
    double elapsed = 0;  // real seconds shown
    double length = 0;   // video length
    double closableAt = 0;
    bool ended = false;  // played to the end
  };
  const std::optional<OnScreen>& onScreen() const { return onScreen_; }
  bool closeButtonShown() const;
  // Plays it to the end (a rewarded one earns its reward) and closes it.
  bool Finish();
  // Leaves it before the end: closes without a reward.
  bool Skip();
  // The close button: closes it (a reward, if any, was earned at the end).
  bool Close();

  // ---- what happened
  const std::vector<AdRecord>& Records() const { return records_; }
  int Count(AdFormat f, const std::string& what, AdNetwork n = AdNetwork::Primary) const;
  int CountAny(AdFormat f, const std::string& what) const;
  int Shown(AdFormat f) const { return CountAny(f, "show"); }
  void ClearRecords() { records_.clear(); }
  // Banners on screen now.
  std::vector<const PrimaryAd*> VisibleBanners() const;
  bool BannerVisible(AdFormat f) const;
  // Notifications waiting for their frame.
  std::size_t pending() const { return queue_.size(); }

  void BeginFrame() override;
  void AppPauseChanged(bool paused) override;
  int Order() const override { return -50; }

 private:
  friend class SimAd;
  struct SecondaryPlacement {
    std::string id;
    bool loaded = false, loading = false;
    double expiresAt = 0;
  };
  void Record(AdNetwork n, AdFormat f, std::string what);
  void At(double delay, std::function<void()> fn);
  double Latency();
  bool Fills();
  bool Chance(double rate);
  bool Offline() const;
  double Now() const;
  double ExpiryFromNow() const;
  // Runs `request` now, or once the start under way has answered.
  void AfterStart(AdNetwork n, std::function<void()> request);
  void Expire();
  void LoadPrimary(const std::shared_ptr<SimAd>& ad);
  void ShowPrimary(const std::shared_ptr<SimAd>& ad);
  bool Present(AdNetwork n, AdFormat f);
  bool End(const char* what, bool playToEnd);
  void VideoEnded();
  SecondaryPlacement& Placement(const std::string& id);
  static bool RewardedPlacement(const std::string& id);
  std::shared_ptr<SimAd> Find(const SimAd* ad) const;

  // The overlay and banner boxes (scene UI that survives scene loads, built on first use).
  void BuildOverlay();
  void SyncOverlay();

  Engine& engine_;
  std::mt19937 random_;
  bool started_[2] = {false, false};
  bool starting_[2] = {false, false};
  bool pauseOnBackground_ = false;
  std::vector<std::string> testDevices_;
  std::vector<std::weak_ptr<SimAd>> ads_;
  std::vector<std::function<void()>> afterStart_[2];
  std::vector<SecondaryPlacement> placements_;
  std::function<void(AppState)> appState_;
  SdkQueue queue_{"ad network"};
  std::optional<OnScreen> onScreen_;
  std::shared_ptr<SimAd> screenAd_;  // the primary ad on screen
  std::string screenPlacement_;
  ISecondaryShowListener* screenListener_ = nullptr;
  std::shared_ptr<Liveness> screenGuard_;
  std::vector<AdRecord> records_;

  Ref<GameObject> overlay_, card_, closeButton_, banners_;
  Ref<Text> title_, countdown_, closeText_;
  std::vector<Ref<GameObject>> bannerBoxes_;
};

}  // namespace eng
