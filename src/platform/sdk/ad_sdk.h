#pragma once
// The advertising SDKs as the game's ad service sees them: a primary network (ad objects the
// game creates, loads, hooks and shows) and a secondary network (placements loaded and shown
// through listener interfaces). Our simulator (ads_sim.h) is one implementation; an adapter
// for a real network implements the same classes (docs/services.md says what it must do).
//
// What every implementation promises:
// - Start, load and show answer later, never inside the call that caused them, and always on
//   the main thread at a frame boundary (see sdk_queue.h).
// - A full-screen ad is used up by showing it; a load is needed before the next show.
// - Every way a full-screen ad ends is reported: failed to show, or closed (dismissed).
//   Nothing else (opening, impression, paid event) is promised.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace eng {

class Engine;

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

// An ad of the primary network. The game creates it, sets its handlers, loads and shows it.
// Handlers run on the main thread at a frame boundary; after Destroy none runs.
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

  virtual ~PrimaryAd() = default;
  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  AdPosition position() const { return position_; }

  // Loaded, not yet shown (full-screen), not stale and not destroyed.
  virtual bool IsLoaded() const = 0;
  // Banners: on screen (loaded and shown).
  virtual bool visible() const = 0;
  // Loads (again); loaded or failedToLoad follows.
  virtual void Load() = 0;
  // Full-screen: presents it (opening, or failedToShow). Banners: shows it, now or once loaded.
  virtual void Show() = 0;
  // Banners: hides it.
  virtual void Hide() = 0;
  // Forgets it: no more notifications; a banner leaves the screen.
  virtual void Destroy() = 0;

 protected:
  PrimaryAd(AdFormat format, std::string unitId, AdPosition position)
      : format_(format), unitId_(std::move(unitId)), position_(position) {}

 private:
  AdFormat format_;
  std::string unitId_;
  AdPosition position_;
};
using AdHandle = std::shared_ptr<PrimaryAd>;

class PrimaryAdSdk {
 public:
  virtual ~PrimaryAdSdk() = default;
  // Starts the network; `done(ok, message)` follows. Further starts answer the same.
  virtual void Initialize(const std::string& appId,
                          std::function<void(bool ok, const std::string& message)> done) = 0;
  virtual void SetTestDeviceIds(std::vector<std::string> ids) = 0;
  virtual void SetAppPauseOnBackground(bool on) = 0;
  // A new ad object of a format (not loaded yet).
  virtual AdHandle CreateAd(AdFormat format, const std::string& unitId,
                            AdPosition position = AdPosition::TopLeft) = 0;
  // The app-state notifier: told Foreground/Background when the app returns or leaves (one
  // listener; a new one replaces it).
  virtual void SetAppStateListener(std::function<void(AppState)> listener) = 0;
};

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

// Listeners are called only while `guard` (when given) is alive: a component going away
// takes its pending notifications with it.
class SecondaryAdSdk {
 public:
  virtual ~SecondaryAdSdk() = default;
  virtual void InitializeSecondary(const std::string& gameId, bool testMode, ISecondaryInitListener* listener,
                                   std::shared_ptr<Liveness> guard = {}) = 0;
  virtual void LoadSecondary(const std::string& placement, ISecondaryLoadListener* listener,
                             std::shared_ptr<Liveness> guard = {}) = 0;
  virtual void ShowSecondary(const std::string& placement, ISecondaryShowListener* listener,
                             std::shared_ptr<Liveness> guard = {}) = 0;
};

// The networks in use: the ones plugged in (UseSdks in sdk.h), else our simulator.
PrimaryAdSdk& PrimaryAds(Engine& engine);
SecondaryAdSdk& SecondaryAds(Engine& engine);

}  // namespace eng
