#pragma once
// Our local advertising SDK: a primary network (ad objects the game creates, loads, hooks and
// shows) and a secondary network (placements loaded and shown through listener interfaces),
// behaving as the real services would on a phone:
//
// - Everything is asynchronous. Start, load and show answer later, after a latency drawn from
//   the settings, and always on the main thread at a frame boundary (BeginFrame): never inside
//   the call that caused them. A notification caused by a handler comes on a later frame.
// - Loads fill at the fill rate (`ads ready`: always, `ads none`: never, loaded ads expire);
//   a load while the device is offline fails.
// - A full-screen ad (interstitial, rewarded video, rewarded interstitial, app-open) is a
//   real overlay: an "advert" card over everything with a countdown and a close button that
//   appears once the video may be skipped or has finished. It takes every pointer and blocks
//   the game's input until it closes. A rewarded video earns its reward when it has played to
//   the end. Banners are boxes at their positions while they are loaded and shown.
// - The driver (`ads finish|skip|close`) or a test ends the ad on screen; in the window the
//   player waits for the close button and clicks it.
//
// Settings come from `ad_network.json` in the data folder when it exists (for manual play);
// a broken file is reported and the defaults are used.
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/system.h"

namespace eng {

class Engine;
class GameObject;
class Text;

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

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* AdPositionName(AdPosition p);

struct AdError {
  std::string message;
};
struct AdReward {
  double amount = 0;
  std::string type;
};
struct AdValue {
  std::string currencyCode;
  long long valueMicros = 0;
};
enum class AppState { Foreground, Background };
const char* AppStateName(AppState s);

// The SDK's published test identifiers, of the same forms as real ones.
namespace ad_test_ids {
inline constexpr const char* kApp = "pub-0000000000000000~1000000000";
inline constexpr const char* kBanner = "pub-0000000000000000/1000000001";
inline constexpr const char* kInterstitial = "pub-0000000000000000/1000000002";
inline constexpr const char* kRewarded = "pub-0000000000000000/1000000003";
inline constexpr const char* kRewardedInterstitial = "pub-0000000000000000/1000000004";
inline constexpr const char* kAppOpen = "pub-0000000000000000/1000000005";
inline constexpr const char* kSimulator = "SIMULATOR";
}  // namespace ad_test_ids

// "publisher/unit" and "publisher~app".
bool IsAdUnitId(const std::string& id);
bool IsAdAppId(const std::string& id);
// An identifier as it may appear in a log: its first and last few characters only.
std::string MaskedId(const std::string& id);

class AdNetworkSim;

// An ad of the primary network. The game creates it, sets its handlers, loads and shows it.
class PrimaryAd {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const AdError&)> failedToLoad;
    std::function<void()> opening;  // presented
    std::function<void(const AdError&)> failedToShow;
    std::function<void(const AdReward&)> earnedReward;
    std::function<void()> closed;  // dismissed
    std::function<void()> impression;
    std::function<void(const AdValue&)> paid;
  };
  Events events;

  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  AdPosition position() const { return position_; }
  bool IsLoaded() const { return loaded_ && !destroyed_; }
  bool destroyed() const { return destroyed_; }
  // Banners: on screen while loaded and shown.
  bool visible() const { return visible_ && IsLoaded(); }

  // Loads (again); loaded or failedToLoad follows.
  void Load();
  // Full-screen: presents it (opening, or failedToShow). Banners: shows it.
  void Show();
  // Banners: hides it.
  void Hide();
  // Forgets it: no more notifications; a banner leaves the screen.
  void Destroy();

 private:
  friend class AdNetworkSim;
  AdNetworkSim* sim_ = nullptr;
  AdFormat format_ = AdFormat::Banner;
  std::string unitId_;
  AdPosition position_ = AdPosition::TopLeft;
  bool loaded_ = false, loading_ = false, visible_ = false, destroyed_ = false, shown_ = false;
  int loadSerial_ = 0;
};
using AdHandle = std::shared_ptr<PrimaryAd>;

// The secondary network's listener interfaces and codes.
enum class SecondaryInitError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class SecondaryLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class SecondaryShowError {
  Unknown,
  NotInitialized,
  NotReady,
  VideoPlayerError,
  InvalidArgument,
  NoConnection,
  AlreadyShowing,
  InternalError
};
enum class SecondaryShowState { Skipped = 0, Completed = 1, Unknown = 2 };
const char* ErrorName(SecondaryInitError e);
const char* ErrorName(SecondaryLoadError e);
const char* ErrorName(SecondaryShowError e);

struct ISecondaryInitListener {
  virtual ~ISecondaryInitListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(SecondaryInitError error, const std::string& message) = 0;
};
struct ISecondaryLoadListener {
  virtual ~ISecondaryLoadListener() = default;
  virtual void OnFallbackAdLoaded(const std::string& adUnitId) = 0;
  virtual void OnFallbackAdFailedToLoad(const std::string& adUnitId, SecondaryLoadError error,
                                        const std::string& message) = 0;
};
struct ISecondaryShowListener {
  virtual ~ISecondaryShowListener() = default;
  virtual void OnFallbackAdShowFailure(const std::string& adUnitId, SecondaryShowError error,
                                       const std::string& message) = 0;
  virtual void OnFallbackAdShowStart(const std::string& adUnitId) = 0;
  virtual void OnFallbackAdShowClick(const std::string& adUnitId) = 0;
  virtual void OnFallbackAdShowComplete(const std::string& adUnitId, SecondaryShowState state) = 0;
};

// One thing the game asked of the SDK, or one thing that happened on screen.
struct AdRecord {
  AdNetwork network;
  AdFormat format;
  std::string what;  // "start", "load", "show", "show-failed", "hide", "finish", "skip", "close"
};

// How the simulated networks behave.
struct AdSimSettings {
  double fillRate = 1;          // chance that a load fills
  double loadLatencyMin = 0.3;  // real seconds from a load to its answer
  double loadLatencyMax = 1.2;
  double startLatency = 0.8;    // real seconds from a start to its answer
  bool startFails = false;      // the networks report a failed start
  double videoSeconds = 15;     // length of an interstitial video
  double skippableAfter = 5;    // its close button appears after this
  double rewardedSeconds = 30;  // length of a rewarded video (no skipping before the end)
  double appOpenSeconds = 5;
  unsigned seed = 1;
};

class AdNetworkSim : public System {
 public:
  explicit AdNetworkSim(Engine& engine);
  ~AdNetworkSim() override;

  AdSimSettings settings;
  // Reads `file` (JSON) over the current settings; false and an error in the log when broken.
  bool LoadSettings(const std::string& file);

  // ---- control (driver: `ads ready|none`, tests)
  // On: every load fills and loads under way answer at once. Off: nothing fills, and ads
  // already loaded expire.
  void SetAllReady(bool ready);
  bool fill() const { return settings.fillRate > 0; }

  // ---- primary network
  // Starts the network; `done(ok, message)` follows. Further starts answer the same.
  void Initialize(const std::string& appId, std::function<void(bool ok, const std::string& message)> done);
  bool initialized(AdNetwork n = AdNetwork::Primary) const { return started_[int(n)]; }
  void SetTestDeviceIds(std::vector<std::string> ids) { testDevices_ = std::move(ids); }
  const std::vector<std::string>& testDeviceIds() const { return testDevices_; }
  void SetAppPauseOnBackground(bool on) { pauseOnBackground_ = on; }
  // A new ad object of a format (not loaded yet).
  AdHandle CreateAd(AdFormat format, const std::string& unitId, AdPosition position = AdPosition::TopLeft);
  // The app-state notifier: told Foreground/Background when the app returns or leaves (one
  // listener; a new one replaces it).
  void SetAppStateListener(std::function<void(AppState)> l) { appState_ = std::move(l); }

  // ---- secondary network
  void InitializeSecondary(const std::string& gameId, bool testMode, ISecondaryInitListener* listener,
                           std::shared_ptr<Liveness> guard = {});
  void LoadSecondary(const std::string& placement, ISecondaryLoadListener* listener,
                     std::shared_ptr<Liveness> guard = {});
  void ShowSecondary(const std::string& placement, ISecondaryShowListener* listener,
                     std::shared_ptr<Liveness> guard = {});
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
  friend class PrimaryAd;
  struct Pending {
    double due;
    std::uint64_t seq;
    std::function<void()> fn;
  };
  struct SecondaryPlacement {
    std::string id;
    bool loaded = false, loading = false;
  };
  void Record(AdNetwork n, AdFormat f, std::string what);
  void At(double delay, std::function<void()> fn);
  double Latency();
  bool Fills();
  bool Offline() const;
  void LoadPrimary(const AdHandle& ad);
  void ShowPrimary(const AdHandle& ad);
  bool Present(AdNetwork n, AdFormat f);
  bool End(const char* what, bool playToEnd);
  void VideoEnded();
  SecondaryPlacement& Placement(const std::string& id);
  static bool RewardedPlacement(const std::string& id);
  AdHandle Find(const PrimaryAd* ad) const;

  // The overlay and banner boxes (scene UI that survives scene loads, built on first use).
  void BuildOverlay();
  void SyncOverlay();

  Engine& engine_;
  std::mt19937 random_;
  bool started_[2] = {false, false};
  bool starting_[2] = {false, false};
  bool pauseOnBackground_ = false;
  std::vector<std::string> testDevices_;
  std::vector<std::weak_ptr<PrimaryAd>> ads_;
  std::vector<SecondaryPlacement> placements_;
  std::function<void(AppState)> appState_;
  std::vector<Pending> queue_;
  std::uint64_t seq_ = 0;
  std::optional<OnScreen> onScreen_;
  AdHandle screenAd_;  // the primary ad on screen
  std::string screenPlacement_;
  ISecondaryShowListener* screenListener_ = nullptr;
  std::shared_ptr<Liveness> screenGuard_;
  std::vector<AdRecord> records_;

  Ref<GameObject> overlay_, card_, closeButton_, banners_;
  Ref<Text> title_, countdown_, closeText_;
  std::vector<Ref<GameObject>> bannerBoxes_;
};

}  // namespace eng
