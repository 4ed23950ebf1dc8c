/*
 * Simulates two advertising networks inside the game: calls are recorded, answered later through a
 * queue, and a full-screen ad is drawn as a real overlay. Loads and shows put closures into queue_
 * with a due time, and BeginFrame, which must run once per frame, advances the ad on screen, runs
 * the closures that are due and refreshes the overlay. At most one full-screen ad exists at a
 * time, held in onScreen_ and shared by both networks; Present fills it and End clears it.
 * Closures outlive the call that queued them, so they check that the ad or listener still counts
 * before notifying it.
 */
#include "platform/sdk/ads_sim.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/content/content_reader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/storage/files.h"
#include "platform/ui/ui.h"

namespace eng {

// SyncOverlay puts these names into the banner object names and their text, so changing one
// changes what appears on screen. The "?" after the switch is reached only by a value outside the
// enumeration.
const char* AdFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::SmartBanner:
      return "smartBanner";
    case AdFormat::RectBanner:
      return "rectBanner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::RewardedInterstitial:
      return "rewardedInterstitial";
    case AdFormat::AppOpen:
      return "appOpen";
  }
  return "?";
}

// Splits the formats into two life cycles: these four go through Present and are used up by one
// show, while the banner formats only switch a visible flag and can be shown again.
bool IsFullScreen(AdFormat f) {
  return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial ||
         f == AdFormat::AppOpen;
}

// The table is indexed by the enum value without a range check, so its order must follow
// AdPosition: BottomLeft is 4 and names[4] is "BottomLeft".
const char* AdPositionName(AdPosition p) {
  static const char* names[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                "BottomLeft", "BottomRight", "Center"};
  return names[int(p)];
}

const char* AppStateName(AppState s) { return s == AppState::Foreground ? "Foreground" : "Background"; }

// The three overloads index their tables by enum value. A code added in the middle of one of the
// enums needs its text at the same index, or every later name shifts.
const char* ErrorName(SecondaryInitError e) {
  static const char* n[] = {"UNKNOWN", "INTERNAL_ERROR", "INVALID_ARGUMENT", "AD_BLOCKER_DETECTED"};
  return n[int(e)];
}
const char* ErrorName(SecondaryLoadError e) {
  static const char* n[] = {"UNKNOWN",          "INITIALIZE_FAILED", "INTERNAL_ERROR",
                            "INVALID_ARGUMENT", "NO_FILL",           "TIMEOUT"};
  return n[int(e)];
}
const char* ErrorName(SecondaryShowError e) {
  static const char* n[] = {"UNKNOWN",          "NOT_INITIALIZED", "NOT_READY",       "VIDEO_PLAYER_ERROR",
                            "INVALID_ARGUMENT", "NO_CONNECTION",   "ALREADY_SHOWING", "INTERNAL_ERROR"};
  return n[int(e)];
}

namespace {

// Accepts a non-empty name of letters, digits, '-' or '_', then the separator, then one or more
// digits. With '/', "pub-1/22" passes, while "pub-1~22", "/22", "pub-1/" and "pub-1/2a" fail.
bool IdParts(const std::string& id, char sep) {
  auto at = id.find(sep);
  if (at == std::string::npos || at == 0 || at + 1 == id.size()) return false;
  if (id.find_first_of("/~", at + 1) != std::string::npos) return false;
  for (std::size_t i = at + 1; i < id.size(); ++i)
    if (id[i] < '0' || id[i] > '9') return false;
  // The cast matters because isalnum is undefined for negative values, which a plain char can hold
  // for bytes above 127.
  for (char c : id.substr(0, at))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// Box of a banner in reference units (1920x1080).
Vec2 BannerSize(AdFormat f) {
  switch (f) {
    case AdFormat::SmartBanner:
      return {1920, 110};
    case AdFormat::RectBanner:
      return {600, 500};
    default:
      return {728, 110};
  }
}

// Gives the anchor as fractions of the parent, x from the left and y from the bottom, so TopRight
// is {1, 1} and Bottom is {0.5, 0}.
Vec2 Anchor(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return {0.5f, 1};
    case AdPosition::Bottom:
      return {0.5f, 0};
    case AdPosition::TopLeft:
      return {0, 1};
    case AdPosition::TopRight:
      return {1, 1};
    case AdPosition::BottomLeft:
      return {0, 0};
    case AdPosition::BottomRight:
      return {1, 0};
    case AdPosition::Center:
      return {0.5f, 0.5f};
  }
  return {0.5f, 0.5f};
}

Text* AddText(Engine& e, const std::string& name, GameObject* parent, int size, Vec2 anchor, Vec2 offset,
              Vec2 box, Color color) {
  auto* o = e.CreateObject(name, parent);
  RectOf(o).Place(anchor, offset, box);
  auto* t = o->AddComponent<Text>();
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  return t;
}

}  // namespace

bool IsAdUnitId(const std::string& id) { return IdParts(id, '/'); }
bool IsAdAppId(const std::string& id) { return IdParts(id, '~'); }

// Keeps the length and shows four characters at each end: "abcdefghi" becomes "abcd*fghi". With
// eight characters or fewer the two ends would reveal everything, so the whole text is starred.
std::string MaskedId(const std::string& id) {
  if (id.size() <= 8) return std::string(id.size(), '*');
  return id.substr(0, 4) + std::string(id.size() - 8, '*') + id.substr(id.size() - 4);
}

// ---------------------------------------------------------------- ad objects

void PrimaryAd::Load() {
  // The ad knows only its own address. Find turns that into the shared handle, from which the
  // simulator can take weak references for its delayed answers.
  if (sim_ && !destroyed_) sim_->LoadPrimary(sim_->Find(this));
}
void PrimaryAd::Show() {
  if (sim_ && !destroyed_) sim_->ShowPrimary(sim_->Find(this));
}
// The ad stays loaded, so a later Show brings the banner back without another load. Its box leaves
// the screen at the next SyncOverlay.
void PrimaryAd::Hide() {
  if (!sim_ || destroyed_) return;
  visible_ = false;
  sim_->Record(AdNetwork::Primary, format_, "hide");
}
// Nothing is removed from the queue; the waiting closures see destroyed_ and return. Destroying an
// ad that is on screen does not close the overlay, which stays until End, but its reward and
// closed notifications are then dropped.
void PrimaryAd::Destroy() {
  destroyed_ = true;
  visible_ = false;
  loaded_ = false;
}

// ---------------------------------------------------------------- the simulator

AdNetworkSim::AdNetworkSim(Engine& engine) : engine_(engine), random_(settings.seed) {
  std::error_code ec;
  auto file = DataFolder() / "ad_network.json";
  // The error_code overload keeps a file system error from throwing; such an error counts as no
  // file.
  if (std::filesystem::exists(file, ec)) LoadSettings(file.string());
}

AdNetworkSim::~AdNetworkSim() = default;

bool AdNetworkSim::LoadSettings(const std::string& file) {
  auto bytes = ReadFileBytes(file);
  if (!bytes) {
    Log::Error("ad network settings " + file + ": cannot be read; defaults used");
    return false;
  }
  // Values are read into a copy that replaces settings only after the last check. A file that
  // fails halfway therefore changes nothing, not even the fields read before the error.
  AdSimSettings s = settings;
  try {
    ContentDoc doc(*bytes, file);
    ContentValue j = doc.Root();
    j.Keys({"fillRate", "loadLatencyMin", "loadLatencyMax", "startLatency", "startFails", "videoSeconds",
            "skippableAfter", "rewardedSeconds", "appOpenSeconds", "seed"});
    s.fillRate = j.Number("fillRate", float(s.fillRate), 0, 1);
    s.loadLatencyMin = j.Number("loadLatencyMin", float(s.loadLatencyMin), 0, 60);
    s.loadLatencyMax = j.Number("loadLatencyMax", float(s.loadLatencyMax), 0, 60);
    s.startLatency = j.Number("startLatency", float(s.startLatency), 0, 60);
    s.startFails = j.Bool("startFails", s.startFails);
    s.videoSeconds = j.NumberAbove("videoSeconds", float(s.videoSeconds), 0, 600);
    s.skippableAfter = j.Number("skippableAfter", float(s.skippableAfter), 0, 600);
    s.rewardedSeconds = j.NumberAbove("rewardedSeconds", float(s.rewardedSeconds), 0, 600);
    s.appOpenSeconds = j.NumberAbove("appOpenSeconds", float(s.appOpenSeconds), 0, 600);
    s.seed = unsigned(j.Whole("seed", int(s.seed), 0));
    // Latency draws between these two bounds, and the distribution it uses requires the lower one
    // not to exceed the upper.
    if (s.loadLatencyMax < s.loadLatencyMin) j.Need("loadLatencyMax").Fail("below loadLatencyMin");
  } catch (const ContentError& e) {
    Log::Error(std::string("ad network settings ") + e.what() + "; defaults used");
    return false;
  }
  settings = s;
  // Seeding again restarts the random sequence, so the same file and the same order of calls give
  // the same latencies and fills.
  random_.seed(settings.seed);
  return true;
}

void AdNetworkSim::SetAllReady(bool ready) {
  settings.fillRate = ready ? 1 : 0;
  if (ready) {
    // What is under way answers on the next frame.
    for (auto& p : queue_) p.due = std::min(p.due, engine_.time().unscaledTime);
    return;
  }
  // Loaded banners are left alone. Loads still under way are not cancelled: they look at the fill
  // rate when they answer, and so end with no fill.
  for (auto& w : ads_)
    if (auto ad = w.lock(); ad && IsFullScreen(ad->format_)) ad->loaded_ = false;
  for (auto& p : placements_) p.loaded = false;
}

void AdNetworkSim::Record(AdNetwork n, AdFormat f, std::string what) {
  records_.push_back(AdRecord{n, f, std::move(what)});
}

// Every delayed answer goes through here. A negative delay counts as zero, and a zero delay still
// waits for BeginFrame to take it from the queue. The rising seq keeps entries with equal due
// times in the order they were queued.
void AdNetworkSim::At(double delay, std::function<void()> fn) {
  queue_.push_back(Pending{engine_.time().unscaledTime + std::max(0.0, delay), seq_++, std::move(fn)});
}

// With equal bounds the value is returned without a draw, so a fixed latency does not advance the
// random sequence that Fills shares.
double AdNetworkSim::Latency() {
  std::uniform_real_distribution<double> d(settings.loadLatencyMin, settings.loadLatencyMax);
  return settings.loadLatencyMax > settings.loadLatencyMin ? d(random_) : settings.loadLatencyMin;
}

// Rates of 1 and 0 are decided without a draw. Between them a draw from 0 up to 1 must fall below
// the rate: at 0.25 a draw of 0.2 fills and 0.6 does not.
bool AdNetworkSim::Fills() {
  if (settings.fillRate >= 1) return true;
  if (settings.fillRate <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(random_) < settings.fillRate;
}

// Without a DeviceState service the device counts as online.
bool AdNetworkSim::Offline() const {
  auto* d = engine_.FindService<DeviceState>();
  return d && d->reachability == NetworkReachability::NotReachable;
}

AdHandle AdNetworkSim::Find(const PrimaryAd* ad) const {
  for (auto& w : ads_)
    if (auto a = w.lock(); a.get() == ad) return a;
  return nullptr;
}

// The "start" record needs a format, though a start has none, so starts are counted under Banner.
// Later calls, once a start has succeeded, skip the start latency but still answer through the
// queue.
void AdNetworkSim::Initialize(const std::string& appId,
                              std::function<void(bool ok, const std::string& message)> done) {
  Record(AdNetwork::Primary, AdFormat::Banner, "start");
  Log::Debug("ad network: starting with app " + MaskedId(appId));
  bool valid = IsAdAppId(appId);
  At(started_[0] ? 0 : settings.startLatency, [this, valid, done = std::move(done)] {
    // startFails is read when the answer is due, so a change made during the wait takes effect.
    // Until started_[0] is set here, primary loads that come due fail as not started.
    bool ok = valid && !settings.startFails;
    if (ok) started_[0] = true;
    if (done) done(ok, ok ? "" : valid ? "Internal error" : "Invalid application id");
  });
}

AdHandle AdNetworkSim::CreateAd(AdFormat format, const std::string& unitId, AdPosition position) {
  auto ad = std::make_shared<PrimaryAd>();
  ad->sim_ = this;
  ad->format_ = format;
  ad->unitId_ = unitId;
  ad->position_ = position;
  // The simulator holds ads only weakly, and the game's handle keeps them alive. Entries whose ad
  // is gone are cleared out here, so the list does not grow with each ad ever created.
  std::erase_if(ads_, [](const std::weak_ptr<PrimaryAd>& w) { return w.expired(); });
  ads_.push_back(ad);
  return ad;
}

void AdNetworkSim::LoadPrimary(const AdHandle& ad) {
  if (!ad) return;
  Record(AdNetwork::Primary, ad->format_, "load");
  ad->loading_ = true;
  // Each load takes a new serial, so only the latest one answers. After two quick calls the
  // closure with serial 1 finds loadSerial_ at 2 and returns silently, whichever was due first.
  int serial = ++ad->loadSerial_;
  bool offline = Offline();
  bool valid = IsAdUnitId(ad->unitId_);
  std::weak_ptr<PrimaryAd> weak = ad;
  At(Latency(), [this, weak, serial, offline, valid] {
    auto a = weak.lock();
    if (!a || a->destroyed_ || a->loadSerial_ != serial) return;
    a->loading_ = false;
    // The first matching reason wins. Fills comes last so that a random draw is spent only on a
    // load that would otherwise succeed. Connection and unit id were judged at the request, while
    // the start and the fill are judged now.
    std::string why = !started_[0] ? "The SDK has not been started."
                      : !valid     ? "Invalid ad unit id."
                      : offline    ? "Network error."
                      : !Fills()   ? "No fill."
                                   : "";
    if (!why.empty()) {
      if (a->events.failedToLoad) a->events.failedToLoad(AdError{why});
      return;
    }
    a->loaded_ = true;
    if (a->events.loaded) a->events.loaded();
  });
}

void AdNetworkSim::ShowPrimary(const AdHandle& ad) {
  if (!ad) return;
  if (!IsFullScreen(ad->format_)) {
    // A banner may be shown before it has loaded: visible() also asks for loaded_, so it appears
    // once the load succeeds.
    ad->visible_ = true;
    Record(AdNetwork::Primary, ad->format_, "show");
    return;
  }
  std::weak_ptr<PrimaryAd> weak = ad;
  // The helper borrows ad by reference because it is used only within this call. The queued
  // closure outlives the call, so it owns its copy of the message and a weak handle.
  auto fail = [&](const char* why) {
    Record(AdNetwork::Primary, ad->format_, "show-failed");
    At(0, [weak, msg = std::string(why)] {
      if (auto a = weak.lock(); a && !a->destroyed_ && a->events.failedToShow) a->events.failedToShow({msg});
    });
  };
  if (!ad->IsLoaded()) return fail("The ad is not ready to be shown.");
  if (onScreen_) return fail("An ad is already showing.");
  Record(AdNetwork::Primary, ad->format_, "show");
  ad->loaded_ = false;  // a full-screen ad is used up by showing it
  // This strong handle keeps the ad alive while it is on screen, even if the game drops its own,
  // so that End can still report the closing.
  screenAd_ = ad;
  Present(AdNetwork::Primary, ad->format_);
  At(0, [a = ad] {
    if (a->destroyed_) return;
    if (a->events.opening) a->events.opening();
    if (a->events.impression) a->events.impression();
    if (a->events.paid) a->events.paid(AdValue{"USD", 1500});
  });
}

// ---------------------------------------------------------------- secondary network

bool AdNetworkSim::RewardedPlacement(const std::string& id) {
  return id.find("ewarded") != std::string::npos;
}

// An unknown id gets a new entry. That can reallocate the vector, so a returned reference must not
// be kept across a later call with another id.
AdNetworkSim::SecondaryPlacement& AdNetworkSim::Placement(const std::string& id) {
  for (auto& p : placements_)
    if (p.id == id) return p;
  placements_.push_back({id});
  return placements_.back();
}

bool AdNetworkSim::SecondaryLoaded(const std::string& placement) const {
  for (auto& p : placements_)
    if (p.id == placement) return p.loaded;
  return false;
}

// Any non-empty game id is accepted. The optional guard tells whether the listener still lives; an
// empty guard means no check, and the caller must then keep the listener alive until the answer.
void AdNetworkSim::InitializeSecondary(const std::string& gameId, bool testMode,
                                       ISecondaryInitListener* listener, std::shared_ptr<Liveness> guard) {
  Record(AdNetwork::Secondary, AdFormat::Banner, "start");
  Log::Debug("second ad network: starting with game " + MaskedId(gameId) + (testMode ? " (test mode)" : ""));
  bool valid = !gameId.empty();
  At(started_[1] ? 0 : settings.startLatency, [this, listener, guard, valid] {
    // A dead guard ends the answer before started_[1] is set, so the network then remains
    // unstarted.
    if (guard && !guard->alive) return;
    if (!valid || settings.startFails) {
      if (listener)
        listener->OnInitializationFailed(
            valid ? SecondaryInitError::InternalError : SecondaryInitError::InvalidArgument,
            valid ? "Initialization failed" : "Game id is empty");
      return;
    }
    started_[1] = true;
    if (listener) listener->OnInitializationComplete();
  });
}

void AdNetworkSim::LoadSecondary(const std::string& placement, ISecondaryLoadListener* listener,
                                 std::shared_ptr<Liveness> guard) {
  AdFormat f = RewardedPlacement(placement) ? AdFormat::Rewarded : AdFormat::Interstitial;
  Record(AdNetwork::Secondary, f, "load");
  Placement(placement).loading = true;
  bool offline = Offline();
  At(Latency(), [this, placement, listener, guard, offline] {
    // The placement is looked up again by id because the vector may have moved since the load was
    // requested. Its state is updated before the listener is called, since a listener may add
    // placements and invalidate p.
    auto& p = Placement(placement);
    p.loading = false;
    if (guard && !guard->alive) return;
    // Unknown stands for "no error" in this chain. Being offline is reported as Timeout, and as
    // with the primary network Fills is asked last.
    SecondaryLoadError error = !started_[1] ? SecondaryLoadError::InitializeFailed
                               : offline    ? SecondaryLoadError::Timeout
                               : !Fills()   ? SecondaryLoadError::NoFill
                                            : SecondaryLoadError::Unknown;
    if (error != SecondaryLoadError::Unknown) {
      if (listener)
        listener->OnFallbackAdFailedToLoad(
            placement, error,
            error == SecondaryLoadError::NoFill ? "No fill for placement " + placement : "Load failed");
      return;
    }
    p.loaded = true;
    if (listener) listener->OnFallbackAdLoaded(placement);
  });
}

void AdNetworkSim::ShowSecondary(const std::string& placement, ISecondaryShowListener* listener,
                                 std::shared_ptr<Liveness> guard) {
  AdFormat f = RewardedPlacement(placement) ? AdFormat::Rewarded : AdFormat::Interstitial;
  auto& p = Placement(placement);
  // Checked in this order, a placement that is not loaded reports NotReady even while another ad
  // is on screen. Unknown again means that nothing stands in the way.
  SecondaryShowError error = !started_[1] ? SecondaryShowError::NotInitialized
                             : !p.loaded  ? SecondaryShowError::NotReady
                             : onScreen_  ? SecondaryShowError::AlreadyShowing
                                          : SecondaryShowError::Unknown;
  if (error != SecondaryShowError::Unknown) {
    Record(AdNetwork::Secondary, f, "show-failed");
    At(0, [placement, listener, guard, error] {
      if ((guard && !guard->alive) || !listener) return;
      listener->OnFallbackAdShowFailure(placement, error, "Placement " + placement + " cannot be shown");
    });
    return;
  }
  Record(AdNetwork::Secondary, f, "show");
  p.loaded = false;
  screenPlacement_ = placement;
  screenListener_ = listener;
  screenGuard_ = std::move(guard);
  Present(AdNetwork::Secondary, f);
  // The closure copies screenGuard_ because guard was moved from just above and is now empty.
  At(0, [placement, listener, g = screenGuard_] {
    if ((g && !g->alive) || !listener) return;
    listener->OnFallbackAdShowStart(placement);
  });
}

// ---------------------------------------------------------------- on screen

bool AdNetworkSim::Present(AdNetwork n, AdFormat f) {
  OnScreen s{n, f};
  if (f == AdFormat::Interstitial) {
    s.length = settings.videoSeconds;
    s.closableAt = std::min(settings.skippableAfter, settings.videoSeconds);
  } else if (f == AdFormat::AppOpen) {
    s.length = settings.appOpenSeconds;
    s.closableAt = 0;
  } else {
    s.length = s.closableAt = settings.rewardedSeconds;
  }
  onScreen_ = s;
  // Blocking the input here is paired with the release in End; an ad taken off screen by another
  // path would leave the game without input.
  engine_.Service<InputSystem>().SetBlocked(true);
  SyncOverlay();
  return true;
}

bool AdNetworkSim::closeButtonShown() const {
  return onScreen_ && (onScreen_->ended || onScreen_->elapsed >= onScreen_->closableAt);
}

// Runs once per ad: BeginFrame calls it on each frame past the end, and the ended flag stops a
// second reward. The ad stays on screen afterwards until it is closed. The secondary network has
// no reward notification; its listener learns of a full play from the Completed state in End.
void AdNetworkSim::VideoEnded() {
  if (!onScreen_ || onScreen_->ended) return;
  onScreen_->ended = true;
  onScreen_->elapsed = std::max(onScreen_->elapsed, onScreen_->length);
  AdFormat f = onScreen_->format;
  bool rewarded = f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
  // The SDK holds the ad until its notifications are out, whatever the game let go of.
  if (onScreen_->network == AdNetwork::Primary && rewarded) {
    At(0, [a = screenAd_] {
      if (a && !a->destroyed_ && a->events.earnedReward) a->events.earnedReward(AdReward{1, "Reward"});
    });
  }
}

// The common way off the screen for Finish, Skip and Close; false when no ad is showing. With
// playToEnd the reward is queued before the closed notification, and as both have the same due
// time, seq delivers the reward first.
bool AdNetworkSim::End(const char* what, bool playToEnd) {
  if (!onScreen_) return false;
  if (playToEnd) VideoEnded();
  // Copied after VideoEnded so that ended is current. A 15 s interstitial closed at 6 s reports
  // Skipped, and one closed after 15 s reports Completed.
  OnScreen s = *onScreen_;
  Record(s.network, s.format, what);
  if (s.network == AdNetwork::Primary) {
    At(0, [a = screenAd_] {
      if (a && !a->destroyed_ && a->events.closed) a->events.closed();
    });
  } else {
    auto state = s.ended ? SecondaryShowState::Completed : SecondaryShowState::Skipped;
    At(0, [placement = screenPlacement_, listener = screenListener_, g = screenGuard_, state] {
      if ((g && !g->alive) || !listener) return;
      listener->OnFallbackAdShowComplete(placement, state);
    });
  }
  // The closures above hold their own copies of the ad, listener and guard, so the screen state
  // can be cleared before they run.
  onScreen_.reset();
  screenAd_.reset();
  screenListener_ = nullptr;
  screenGuard_.reset();
  engine_.Service<InputSystem>().SetBlocked(false);
  SyncOverlay();
  return true;
}

// None of the three checks closeButtonShown, so code may end an ad at any moment; the player is
// held back only because the button is inactive until then.
bool AdNetworkSim::Finish() { return End("finish", true); }
bool AdNetworkSim::Skip() { return End("skip", false); }
bool AdNetworkSim::Close() { return End("close", false); }

int AdNetworkSim::Count(AdFormat f, const std::string& what, AdNetwork n) const {
  int c = 0;
  for (auto& r : records_)
    if (r.network == n && r.format == f && r.what == what) ++c;
  return c;
}

int AdNetworkSim::CountAny(AdFormat f, const std::string& what) const {
  return Count(f, what, AdNetwork::Primary) + Count(f, what, AdNetwork::Secondary);
}

// The pointers do not keep the ads alive. Use the list at once, before code runs that could
// release a handle.
std::vector<const PrimaryAd*> AdNetworkSim::VisibleBanners() const {
  std::vector<const PrimaryAd*> out;
  for (auto& w : ads_)
    if (auto a = w.lock(); a && !IsFullScreen(a->format_) && a->visible()) out.push_back(a.get());
  return out;
}

bool AdNetworkSim::BannerVisible(AdFormat f) const {
  for (const PrimaryAd* b : VisibleBanners())
    if (b->format() == f) return true;
  return false;
}

// The listener is looked up when the entry runs, so one set after the pause but before the next
// frame still hears of it.
void AdNetworkSim::AppPauseChanged(bool paused) {
  At(0, [this, paused] {
    if (appState_) appState_(paused ? AppState::Background : AppState::Foreground);
  });
}

void AdNetworkSim::BeginFrame() {
  // The ad advances before the queue is read, so a reward earned on this frame is due now and goes
  // out in this same call.
  if (onScreen_) {
    onScreen_->elapsed += engine_.time().unscaledDeltaTime;
    if (onScreen_->elapsed >= onScreen_->length) VideoEnded();
  }
  // Due notifications in the order they were caused; those caused now wait for a later frame.
  double now = engine_.time().unscaledTime + 1e-9;
  std::vector<Pending> due;
  // Due entries leave queue_ before any of them runs. Handlers may call Load or Show, which append
  // to queue_, and that must not happen while it is being walked.
  std::erase_if(queue_, [&](Pending& p) {
    if (p.due > now) return false;
    due.push_back(std::move(p));
    return true;
  });
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (auto& p : due) {
    try {
      p.fn();
    } catch (...) {
      Log::Error("ad network: a notification handler failed: " + CurrentExceptionText());
    }
  }
  // Comes last so that banners loaded, hidden or destroyed by the handlers are shown correctly on
  // this frame.
  SyncOverlay();
}

// ---------------------------------------------------------------- overlay

void AdNetworkSim::BuildOverlay() {
  if (overlay_) return;
  Engine& e = engine_;
  // Banners below the full-screen card, both above any game canvas.
  auto* banners = e.CreateObject("AdBanners");
  banners->AddComponent<RectTransform>();
  banners->AddComponent<Canvas>()->sortingOrder = 32000;
  e.DontDestroyOnLoad(banners);
  banners_ = banners;

  auto* root = e.CreateObject("AdOverlay");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->sortingOrder = 32500;
  e.DontDestroyOnLoad(root);
  auto* curtain = e.CreateObject("AdCurtain", root);
  RectOf(curtain).Stretch();
  curtain->AddComponent<Image>()->color = {0.02f, 0.02f, 0.03f, 0.94f};  // takes every pointer

  auto* card = e.CreateObject("AdCard", root);
  RectOf(card).Place({0.5f, 0.5f}, {0, 0}, {1200, 640});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->color = {0.93f, 0.93f, 0.90f, 1};
  cardImage->sprite = "rounded panel";
  auto* band = e.CreateObject("AdBand", card);
  RectOf(band).Place({0.5f, 1}, {0, 0}, {1200, 120});
  band->AddComponent<Image>()->color = {0.16f, 0.38f, 0.72f, 1};
  AddText(e, "AdLabel", band, 64, {0.5f, 0.5f}, {0, 0}, {1100, 110}, colors::kWhite)->text = "advert";
  title_ = AddText(e, "AdTitle", card, 52, {0.5f, 0.5f}, {0, 70}, {1100, 90}, {0.1f, 0.1f, 0.12f, 1});
  countdown_ =
      AddText(e, "AdCountdown", card, 44, {0.5f, 0.5f}, {0, -60}, {1100, 80}, {0.25f, 0.25f, 0.3f, 1});
  // SyncOverlay finds this bar by its name to resize it, so the name must match there.
  auto* bar = e.CreateObject("AdProgress", card);
  RectOf(bar).Place({0, 0}, {100, 60}, {1000, 24});
  bar->AddComponent<Image>()->color = {0.16f, 0.38f, 0.72f, 1};
  card_ = card;

  auto* close = e.CreateObject("AdClose", root);
  RectOf(close).Place({1, 1}, {-40, -40}, {260, 96});
  auto* closeImage = close->AddComponent<Image>();
  closeImage->color = {0.95f, 0.95f, 0.95f, 1};
  closeImage->sprite = "rounded button";
  close->AddComponent<Button>()->onClick.AddListener([this] { Close(); });
  closeText_ = AddText(e, "Text", close, 40, {0.5f, 0.5f}, {0, 0}, {250, 90}, colors::kBlack);
  closeButton_ = close;
  overlay_ = root;
}

void AdNetworkSim::SyncOverlay() {
  auto banners = VisibleBanners();
  // Nothing is built until there is something to show, so a game without ads gets no extra
  // objects.
  if (!overlay_ && !onScreen_ && banners.empty()) return;
  if (!overlay_ || !banners_) {
    // BuildOverlay returns early while overlay_ is set, so it is cleared to force a rebuild when
    // only the banner root is gone.
    overlay_ = nullptr;
    BuildOverlay();
  }
  overlay_->SetActive(bool(onScreen_));
  if (onScreen_) {
    const OnScreen& s = *onScreen_;
    bool rewarded = s.format == AdFormat::Rewarded || s.format == AdFormat::RewardedInterstitial;
    std::string kind = s.format == AdFormat::Interstitial ? "Interstitial"
                       : s.format == AdFormat::AppOpen    ? "Welcome back"
                       : s.format == AdFormat::Rewarded   ? "Rewarded video"
                                                          : "Rewarded interstitial";
    title_->text = "Test ad: " + kind + (s.network == AdNetwork::Secondary ? " (second network)" : "");
    // Rounded up so that the countdown does not reach 0 before the end: 2.7 s left reads as 3.
    int left = int(std::ceil(std::max(0.0, s.length - s.elapsed)));
    if (s.ended)
      countdown_->text = rewarded ? "Reward earned" : "Thanks for watching";
    else if (rewarded)
      countdown_->text = "Reward in " + std::to_string(left) + " s";
    else if (!closeButtonShown())
      countdown_->text = "You can skip in " + std::to_string(int(std::ceil(s.closableAt - s.elapsed))) + " s";
    else
      countdown_->text = "Video ends in " + std::to_string(left) + " s";
    if (Transform* bar = card_->transform().Find("AdProgress")) {
      // At 7.5 s of 15 s the bar is 500 of 1000 units wide. A zero length counts as full, and the
      // width is kept at 1 or more.
      float f = s.length > 0 ? float(std::min(1.0, s.elapsed / s.length)) : 1.f;
      RectOf(bar->gameObject()).Place({0, 0}, {100, 60}, {std::max(1.f, 1000 * f), 24});
    }
    closeButton_->SetActive(closeButtonShown());
    closeText_->text = s.ended || s.format == AdFormat::AppOpen ? "Close X" : "Skip >";
  }
  for (std::size_t i = 0; i < banners.size(); ++i) {
    // Boxes belong to list positions, not to ads, and are reused. That is why place, size, name
    // and text are written again on each pass.
    if (i >= bannerBoxes_.size() || !bannerBoxes_[i]) {
      auto* box = engine_.CreateObject("AdBanner", banners_.get());
      auto* img = box->AddComponent<Image>();
      img->raycastTarget = false;  // a test banner opens nothing
      img->color = {0.98f, 0.85f, 0.25f, 1};
      AddText(engine_, "Text", box, 34, {0.5f, 0.5f}, {0, 0}, {560, 60}, {0.1f, 0.1f, 0.1f, 1});
      if (i < bannerBoxes_.size())
        bannerBoxes_[i] = box;
      else
        bannerBoxes_.push_back(box);
    }
    GameObject* box = bannerBoxes_[i].get();
    Vec2 a = Anchor(banners[i]->position());
    RectOf(box).Place(a, {0, 0}, BannerSize(banners[i]->format()));
    box->name = std::string("AdBanner_") + AdFormatName(banners[i]->format());
    if (Transform* t = box->transform().Find("Text"))
      t->gameObject()->GetComponent<Text>()->text =
          std::string("advert: ") + AdFormatName(banners[i]->format());
    box->SetActive(true);
  }
  // Boxes beyond the current number of banners are hidden and kept for later use.
  for (std::size_t i = banners.size(); i < bannerBoxes_.size(); ++i)
    if (bannerBoxes_[i]) bannerBoxes_[i]->SetActive(false);
}

}  // namespace eng
