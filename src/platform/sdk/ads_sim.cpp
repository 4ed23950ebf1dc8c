/*
 * Simulates both ad networks, and draws their test ads, on one queue of delayed notifications.
 * Requests from the game change state and post their answers through At; BeginFrame advances the
 * ad on screen, expires old ones, runs the answers that are due and then redraws the overlay. The
 * two networks share a single onScreen_ slot, so one full-screen ad of either blocks the others
 * until End clears it. Present and End are a pair: the first holds the game's clocks and blocks
 * input, the second releases both. In the arrays started_, starting_ and afterStart_, index 0 is
 * the primary network and 1 the secondary.
 */
#include "platform/sdk/ads_sim.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "platform/content/content_reader.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/storage/files.h"
#include "platform/ui/ui.h"

namespace eng {

namespace {

// Box of a banner in reference units (1920x1080).
Vec2 BannerSize(AdFormat f) {
  // Only banners get here, since SyncOverlay passes what VisibleBanners returns; the default is
  // therefore the plain banner.
  switch (f) {
    case AdFormat::SmartBanner:
      return {1920, 110};
    case AdFormat::RectBanner:
      return {600, 500};
    default:
      return {728, 110};
  }
}

// Anchors are fractions of the parent with y growing upwards, so Top is y = 1 and Bottom is y = 0.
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

// ---------------------------------------------------------------- ad objects

void SimAd::Load() {
  // Find turns the raw `this` into the shared handle that the simulator needs for its weak
  // references. It gives null for an ad not in ads_, and LoadPrimary and ShowPrimary ignore null.
  if (!destroyed_) sim_->LoadPrimary(sim_->Find(this));
}
void SimAd::Show() {
  if (!destroyed_) sim_->ShowPrimary(sim_->Find(this));
}
// Leaves loaded_ alone, so a later Show brings the banner back without another load.
void SimAd::Hide() {
  if (destroyed_) return;
  visible_ = false;
  sim_->Record(AdNetwork::Primary, format(), "hide");
}
// Answers already queued are not removed; each checks destroyed_ when it comes due and drops
// itself. A full-screen ad that is being shown stays up until End, which then reports nothing to
// it.
void SimAd::Destroy() {
  destroyed_ = true;
  visible_ = false;
  loaded_ = false;
}

// ---------------------------------------------------------------- the simulator

AdNetworkSim::AdNetworkSim(Engine& engine)
    : settings(engine.Service<SdkSimConfig>().values), engine_(engine), random_(unsigned(settings.seed)) {}

AdNetworkSim::~AdNetworkSim() = default;

// Restarts the random sequence from the seed setting, so a run with the same settings and the same
// calls draws the same fills, failures and latencies. A file that fails to load leaves the
// sequence where it was.
bool AdNetworkSim::LoadSettings(const std::string& file) {
  if (!engine_.Service<SdkSimConfig>().Load(file)) return false;
  random_.seed(unsigned(settings.seed));
  return true;
}

// Returns an empty string on success. Only a change of "seed" restarts the sequence; other keys
// can change in the middle of a run without disturbing it.
std::string AdNetworkSim::Set(const std::string& key, const std::string& value) {
  std::string error = engine_.Service<SdkSimConfig>().Set(key, value);
  if (error.empty() && key == "seed") random_.seed(unsigned(settings.seed));
  return error;
}

// Ready does not load anything by itself: it makes later fills certain and hurries the answers in
// the queue. Not ready also reaches loads already under way, because the fill is decided when the
// answer is due.
void AdNetworkSim::SetAllReady(bool ready) {
  settings.fillRate = ready ? 1 : 0;
  if (ready) {
    // What is under way answers on the next frame.
    queue_.BringForward(Now());
    return;
  }
  // Banners keep their loaded state; only ads that have to be loaded before each show are emptied.
  for (auto& w : ads_)
    if (auto ad = w.lock(); ad && IsFullScreen(ad->format())) ad->loaded_ = false;
  for (auto& p : placements_) p.loaded = false;
}

void AdNetworkSim::Record(AdNetwork n, AdFormat f, std::string what) {
  // A window of the latest, not the whole history: a session of thousands of levels must not
  // grow without end. The oldest quarter goes at once, so that trimming is rare.
  constexpr std::size_t kKept = 4096;
  // At 4096 records the oldest 1024 go, leaving 3072 before the new one is added. Count therefore
  // sees recent history only, and its result can fall.
  if (records_.size() >= kKept) records_.erase(records_.begin(), records_.begin() + kKept / 4);
  records_.push_back(AdRecord{n, f, std::move(what)});
}

// The device's time: the SDK runs on while an advert holds the game's clocks.
double AdNetworkSim::Now() const { return engine_.time().deviceTime; }

// Even a delay of 0 goes through the queue, which is what keeps handlers from running inside the
// call that caused them. Negative delays count as 0.
void AdNetworkSim::At(double delay, std::function<void()> fn) {
  queue_.Post(std::move(fn), Now() + std::max(0.0, delay));
}

// When the maximum is not above the minimum the latency is fixed and no random number is drawn, so
// later draws are not shifted.
double AdNetworkSim::Latency() {
  std::uniform_real_distribution<double> d(settings.loadLatencyMin, settings.loadLatencyMax);
  return settings.loadLatencyMax > settings.loadLatencyMin ? d(random_) : settings.loadLatencyMin;
}

bool AdNetworkSim::Chance(double rate) {
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  return std::uniform_real_distribution<double>(0, 1)(random_) < rate;
}

bool AdNetworkSim::Fills() { return Chance(settings.fillRate); }

// 0 means that the ad does not expire, and Expire skips such entries. Loaded at time 100 with
// expirySeconds 3600, an ad goes stale once the time reaches 3700.
double AdNetworkSim::ExpiryFromNow() const {
  return settings.expirySeconds > 0 ? Now() + settings.expirySeconds : 0;
}

// Without a DeviceState service the device counts as online.
bool AdNetworkSim::Offline() const {
  auto* d = engine_.FindService<DeviceState>();
  return d && d->reachability == NetworkReachability::NotReachable;
}

std::shared_ptr<SimAd> AdNetworkSim::Find(const SimAd* ad) const {
  for (auto& w : ads_)
    if (auto a = w.lock(); a.get() == ad) return a;
  return nullptr;
}

// Holds a request back only while a start is under way; before any start, or after one has
// answered, it goes out at once. Say a start takes 1 s and a load 0.5 s, both asked for at time 0:
// a held load is answered at about 1.5, while one that is not held is answered at 0.5 and fails as
// not started.
void AdNetworkSim::AfterStart(AdNetwork n, std::function<void()> request) {
  if (starting_[int(n)] && settings.queueLoadsBeforeStart)
    afterStart_[int(n)].push_back(std::move(request));
  else
    request();
}

// Expiry is silent: it is recorded, but no handler or listener hears of it, so the game learns of
// it from the ad's loaded state or from a failed show. An ad on screen is not affected, since
// showing it already cleared its loaded flag.
void AdNetworkSim::Expire() {
  double now = Now();
  for (auto& w : ads_) {
    auto a = w.lock();
    if (!a || !a->loaded_ || a->expiresAt_ <= 0 || a->expiresAt_ > now) continue;
    a->loaded_ = false;
    Record(AdNetwork::Primary, a->format(), "expire");
  }
  for (auto& p : placements_) {
    if (!p.loaded || p.expiresAt <= 0 || p.expiresAt > now) continue;
    p.loaded = false;
    Record(AdNetwork::Secondary, RewardedPlacement(p.id) ? AdFormat::Rewarded : AdFormat::Interstitial,
           "expire");
  }
}

void AdNetworkSim::Initialize(const std::string& appId,
                              std::function<void(bool ok, const std::string& message)> done) {
  // A start has no format of its own; Banner only fills the field, so starts are counted under
  // Banner.
  Record(AdNetwork::Primary, AdFormat::Banner, "start");
  Log::Debug("ad network: starting with app " + MaskedId(appId));
  bool valid = IsAdAppId(appId);
  // A repeated start on a running network does not set this, so loads made meanwhile are not held
  // back.
  if (!started_[0]) starting_[0] = true;
  At(started_[0] ? 0 : settings.startLatency, [this, valid, done = std::move(done)] {
    // startFails is read when the answer is due, not when the start was asked for, so it can still
    // be changed in between.
    bool ok = valid && !settings.startFails;
    if (ok) started_[0] = true;
    // Cleared before the waiting loads and `done` run, so a load issued from `done` goes out
    // directly instead of joining a list that nothing would empty until another start.
    starting_[0] = false;
    // Loads that waited go out now (and fail at once if the start did).
    for (auto& request : std::exchange(afterStart_[0], {})) request();
    if (done) done(ok, ok ? "" : valid ? "Internal error" : "Invalid application id");
  });
}

// The game's handle owns the ad; ads_ holds weak references only. Expired entries are swept out
// here, so every other loop over ads_ has to lock and test each one.
AdHandle AdNetworkSim::CreateAd(AdFormat format, const std::string& unitId, AdPosition position) {
  auto ad = std::make_shared<SimAd>(this, format, unitId, position);
  std::erase_if(ads_, [](const std::weak_ptr<SimAd>& w) { return w.expired(); });
  ads_.push_back(ad);
  return ad;
}

void AdNetworkSim::LoadPrimary(const std::shared_ptr<SimAd>& ad) {
  if (!ad) return;
  Record(AdNetwork::Primary, ad->format(), "load");
  ad->loading_ = true;
  // Only the latest load of an ad is answered. After two quick loads the serial is 2, and the
  // answer carrying 1 finds a mismatch and drops itself.
  int serial = ++ad->loadSerial_;
  std::weak_ptr<SimAd> weak = ad;
  AfterStart(AdNetwork::Primary, [this, weak, serial] {
    // The connection is sampled when the request goes out, while the start and the fill are judged
    // when the answer is due.
    bool offline = Offline();
    At(Latency(), [this, weak, serial, offline] {
      auto a = weak.lock();
      if (!a || a->destroyed_ || a->loadSerial_ != serial) return;
      a->loading_ = false;
      // The first reason that applies wins. Fills comes last because it may draw a random number,
      // and a load that fails for another reason should not use one up.
      std::string why = !started_[0]               ? "The SDK has not been started."
                        : !IsAdUnitId(a->unitId()) ? "Invalid ad unit id."
                        : offline                  ? "Network error."
                        : !Fills()                 ? "No fill."
                                                   : "";
      // A failed load leaves loaded_ as it was, so an ad that was still ready before a reload
      // stays ready.
      if (!why.empty()) {
        if (a->events.failedToLoad) a->events.failedToLoad(AdError{why});
        return;
      }
      // Set before the handler is called, so that `loaded` may show the ad straight away.
      a->loaded_ = true;
      a->expiresAt_ = IsFullScreen(a->format()) ? ExpiryFromNow() : 0;  // banners refresh themselves
      if (a->events.loaded) a->events.loaded();
    });
  });
}

void AdNetworkSim::ShowPrimary(const std::shared_ptr<SimAd>& ad) {
  if (!ad) return;
  // A banner can be shown before it has loaded; the wish is kept in visible_. Banner shows cannot
  // fail and send no notification, and the box is drawn at the next SyncOverlay.
  if (!IsFullScreen(ad->format())) {
    ad->visible_ = true;
    Record(AdNetwork::Primary, ad->format(), "show");
    return;
  }
  std::weak_ptr<SimAd> weak = ad;
  // Captures by reference because it is only called within this function. The closure it posts
  // outlives the call, so that one owns a copy of the message and a weak reference to the ad.
  auto fail = [&](const char* why) {
    Record(AdNetwork::Primary, ad->format(), "show-failed");
    At(0, [weak, msg = std::string(why)] {
      if (auto a = weak.lock(); a && !a->destroyed_ && a->events.failedToShow) a->events.failedToShow({msg});
    });
  };
  if (!ad->IsLoaded()) return fail("The ad is not ready to be shown.");
  // Refusing because another ad is up leaves this one loaded, so it can be shown later without a
  // new load.
  if (onScreen_) return fail("An ad is already showing.");
  if (Chance(settings.showFailRate)) {
    ad->loaded_ = false;  // a failed presentation uses the ad up as well
    return fail("The ad failed to present: internal error.");
  }
  Record(AdNetwork::Primary, ad->format(), "show");
  ad->loaded_ = false;  // a full-screen ad is used up by showing it
  // This strong reference keeps the ad alive while it is on screen, even if the game drops its
  // handle.
  screenAd_ = ad;
  Present(AdNetwork::Primary, ad->format());
  // The paid setting is taken at the moment of the show. The amount is in millionths, so 1500 is
  // 0.0015 USD.
  At(0, [a = ad, paid = settings.paidEvents] {
    if (a->destroyed_) return;
    if (a->events.opening) a->events.opening();
    if (a->events.impression) a->events.impression();
    if (paid && a->events.paid) a->events.paid(AdValue{"USD", 1500});
  });
}

// ---------------------------------------------------------------- secondary network

bool AdNetworkSim::RewardedPlacement(const std::string& id) {
  // Leaves out the first letter so that "Rewarded" and "rewarded" both match. Any other id, an
  // empty one included, is treated as an interstitial.
  return id.find("ewarded") != std::string::npos;
}

// Creates the entry on first use, so no placement name is ever refused as unknown.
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

void AdNetworkSim::InitializeSecondary(const std::string& gameId, bool testMode,
                                       ISecondaryInitListener* listener, std::shared_ptr<Liveness> guard) {
  Record(AdNetwork::Secondary, AdFormat::Banner, "start");
  Log::Debug("second ad network: starting with game " + MaskedId(gameId) + (testMode ? " (test mode)" : ""));
  // Unlike the primary network's id, this one only has to be non-empty. testMode affects the log
  // line and nothing else.
  bool valid = !gameId.empty();
  if (!started_[1]) starting_[1] = true;
  At(started_[1] ? 0 : settings.startLatency, [this, listener, guard, valid] {
    bool ok = valid && !settings.startFails;
    if (ok) started_[1] = true;
    starting_[1] = false;
    for (auto& request : std::exchange(afterStart_[1], {})) request();
    // Checked after the waiting loads have gone out: they may belong to other components, which
    // must get their answers even if the one that started the network is gone. The closure shares
    // ownership of the guard, so `alive` can still be read then. Without a guard, the listener
    // itself has to outlive the answer.
    if (guard && !guard->alive) return;
    if (!ok) {
      if (listener)
        listener->OnInitializationFailed(
            valid ? SecondaryInitError::InternalError : SecondaryInitError::InvalidArgument,
            valid ? "Initialization failed" : "Game id is empty");
      return;
    }
    if (listener) listener->OnInitializationComplete();
  });
}

void AdNetworkSim::LoadSecondary(const std::string& placement, ISecondaryLoadListener* listener,
                                 std::shared_ptr<Liveness> guard) {
  AdFormat f = RewardedPlacement(placement) ? AdFormat::Rewarded : AdFormat::Interstitial;
  Record(AdNetwork::Secondary, f, "load");
  Placement(placement).loading = true;
  // There is no serial as in LoadPrimary: two overlapping loads of one placement each get their
  // own answer.
  AfterStart(AdNetwork::Secondary, [this, placement, listener, guard] {
    bool offline = Offline();
    At(Latency(), [this, placement, listener, guard, offline] {
      // Looked up by id again, so that no reference into placements_ is held across frames.
      auto& p = Placement(placement);
      p.loading = false;
      // The loading flag is already cleared at this point, so a listener that went away does not
      // leave the placement loading. The load itself is dropped and the placement does not become
      // loaded.
      if (guard && !guard->alive) return;
      // Unknown serves as "no error" here, so it is never reported to the listener. Being offline
      // is reported as Timeout.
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
      p.expiresAt = ExpiryFromNow();
      if (listener) listener->OnFallbackAdLoaded(placement);
    });
  });
}

void AdNetworkSim::ShowSecondary(const std::string& placement, ISecondaryShowListener* listener,
                                 std::shared_ptr<Liveness> guard) {
  AdFormat f = RewardedPlacement(placement) ? AdFormat::Rewarded : AdFormat::Interstitial;
  auto& p = Placement(placement);
  // Unknown again means no error. NotReady is tested before AlreadyShowing, and a placement
  // refused because the screen is taken keeps its loaded ad.
  SecondaryShowError error = !started_[1] ? SecondaryShowError::NotInitialized
                             : !p.loaded  ? SecondaryShowError::NotReady
                             : onScreen_  ? SecondaryShowError::AlreadyShowing
                                          : SecondaryShowError::Unknown;
  if (error == SecondaryShowError::Unknown && Chance(settings.showFailRate)) {
    error = SecondaryShowError::VideoPlayerError;
    // As on the primary network, a failed presentation uses the ad up, so a new load is needed.
    p.loaded = false;
  }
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
  // These three fields hold what End needs to report the outcome, long after this call has
  // returned.
  screenPlacement_ = placement;
  screenListener_ = listener;
  screenGuard_ = std::move(guard);
  Present(AdNetwork::Secondary, f);
  // Copies the guard from screenGuard_, because `guard` was moved from above and is empty by now.
  At(0, [placement, listener, g = screenGuard_] {
    if ((g && !g->alive) || !listener) return;
    listener->OnFallbackAdShowStart(placement);
  });
}

// ---------------------------------------------------------------- on screen

bool AdNetworkSim::Present(AdNetwork n, AdFormat f) {
  // Callers must have checked that onScreen_ is empty, since it is overwritten here. The ad can be
  // closed after its skip time or at its end, whichever is sooner: a 30 s video skippable after 5
  // s closes from 5, a 3 s one from 3. App-open ads can be closed at once.
  OnScreen s{n, f};
  if (f == AdFormat::Interstitial) {
    s.length = settings.videoSeconds;
    s.closableAt = std::min(settings.skippableAfter, settings.videoSeconds);
  } else if (f == AdFormat::AppOpen) {
    s.length = settings.appOpenSeconds;
    s.closableAt = 0;
  } else {
    s.length = settings.rewardedSeconds;
    s.closableAt = std::min(settings.rewardedSkippableAfter, settings.rewardedSeconds);
  }
  onScreen_ = s;
  // As on a phone with the app-pause setting on: the game stands still under the advert.
  if (pauseOnBackground_) engine_.HoldClocks(Engine::ClockHold::Advert, true);
  engine_.Service<InputSystem>().SetBlocked(true);
  SyncOverlay();
  return true;
}

// Governs the button and the countdown text only. Finish, Skip and Close do not ask it, so code
// can end an ad before the button appears.
bool AdNetworkSim::closeButtonShown() const {
  return onScreen_ && (onScreen_->ended || onScreen_->elapsed >= onScreen_->closableAt);
}

// Takes effect once per ad and leaves it on screen; only End removes it. The reward is sent from
// here for the primary network alone, as the secondary one reports it through the Completed state
// in End.
void AdNetworkSim::VideoEnded() {
  if (!onScreen_ || onScreen_->ended) return;
  onScreen_->ended = true;
  // When Finish cuts the video short, this moves the time to the end, so that the progress
  // matches.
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

bool AdNetworkSim::End(const char* what, bool playToEnd) {
  if (!onScreen_) return false;
  // Must come before the copy below, which has to carry the new `ended` flag. It also queues the
  // reward ahead of `closed`, so the game hears of the reward first.
  if (playToEnd) VideoEnded();
  OnScreen s = *onScreen_;
  Record(s.network, s.format, what);
  if (s.network == AdNetwork::Primary) {
    At(0, [a = screenAd_] {
      if (a && !a->destroyed_ && a->events.closed) a->events.closed();
    });
  } else {
    // What counts is whether the video had ended, not which call ended the ad: Close after the
    // last second gives Completed, before it Skipped.
    auto state = s.ended ? SecondaryShowState::Completed : SecondaryShowState::Skipped;
    At(0, [placement = screenPlacement_, listener = screenListener_, g = screenGuard_, state] {
      if ((g && !g->alive) || !listener) return;
      listener->OnFallbackAdShowComplete(placement, state);
    });
  }
  // The closures above took their own copies, so the slot can be emptied now. With it free before
  // they run, a `closed` handler can show the next ad.
  onScreen_.reset();
  screenAd_.reset();
  screenListener_ = nullptr;
  screenGuard_.reset();
  // Released whatever pauseOnBackground_ says now, so changing that setting during an ad cannot
  // leave the clocks held.
  engine_.HoldClocks(Engine::ClockHold::Advert, false);
  engine_.Service<InputSystem>().SetBlocked(false);
  SyncOverlay();
  return true;
}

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

// The pointers are borrowed: the locks end with this function, so use the result at once and do
// not keep it beyond the game's handles.
std::vector<const PrimaryAd*> AdNetworkSim::VisibleBanners() const {
  std::vector<const PrimaryAd*> out;
  for (auto& w : ads_)
    if (auto a = w.lock(); a && !IsFullScreen(a->format()) && a->visible()) out.push_back(a.get());
  return out;
}

bool AdNetworkSim::BannerVisible(AdFormat f) const {
  for (const PrimaryAd* b : VisibleBanners())
    if (b->format() == f) return true;
  return false;
}

void AdNetworkSim::AppPauseChanged(bool paused) {
  // The listener is read when the notification is due, so one that was replaced meanwhile does not
  // hear it and the new one does.
  At(0, [this, paused] {
    if (appState_) appState_(paused ? AppState::Background : AppState::Foreground);
  });
}

void AdNetworkSim::BeginFrame() {
  if (onScreen_) {
    // Uses the device's time step, because the game's own clocks may be standing still under the
    // ad.
    onScreen_->elapsed += engine_.time().deviceDeltaTime;
    if (onScreen_->elapsed >= onScreen_->length) VideoEnded();
  }
  // Comes before the notifications, so a handler called this frame does not find a stale ad still
  // marked as loaded. The overlay is synced last, to show what the handlers changed.
  Expire();
  // Due notifications in the order they were caused; those caused now wait for a later frame.
  queue_.RunDue(Now());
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
  // Both roots survive scene changes, so an ad or banner stays up while the game loads another
  // scene.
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
  // SyncOverlay finds this bar by its name and resizes it, so the name must be the same in both
  // places.
  auto* bar = e.CreateObject("AdProgress", card);
  RectOf(bar).Place({0, 0}, {100, 60}, {1000, 24});
  bar->AddComponent<Image>()->color = {0.16f, 0.38f, 0.72f, 1};
  card_ = card;

  auto* close = e.CreateObject("AdClose", root);
  RectOf(close).Place({1, 1}, {-40, -40}, {260, 96});
  auto* closeImage = close->AddComponent<Image>();
  closeImage->color = {0.95f, 0.95f, 0.95f, 1};
  closeImage->sprite = "rounded button";
  // The button reports "close" in the records even while its label reads "Skip >".
  close->AddComponent<Button>()->onClick.AddListener([this] { Close(); });
  closeText_ = AddText(e, "Text", close, 40, {0.5f, 0.5f}, {0, 0}, {250, 90}, colors::kBlack);
  closeButton_ = close;
  overlay_ = root;
}

void AdNetworkSim::SyncOverlay() {
  auto banners = VisibleBanners();
  // Nothing is built until there is something to show, so a session without ads gets no extra
  // objects.
  if (!overlay_ && !onScreen_ && banners.empty()) return;
  if (!overlay_ || !banners_) {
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
    // Rounded up, so that 0 is not shown while time is left: 30 s long and 12.3 s in leaves 17.7,
    // shown as 18.
    int left = int(std::ceil(std::max(0.0, s.length - s.elapsed)));
    if (s.ended)
      countdown_->text = rewarded ? "Reward earned" : "Thanks for watching";
    else if (rewarded)
      countdown_->text = "Reward in " + std::to_string(left) + " s" +
                         (closeButtonShown() ? " (closing now earns nothing)" : "");
    else if (!closeButtonShown())
      countdown_->text = "You can skip in " + std::to_string(int(std::ceil(s.closableAt - s.elapsed))) + " s";
    else
      countdown_->text = "Video ends in " + std::to_string(left) + " s";
    if (Transform* bar = card_->transform().Find("AdProgress")) {
      // The full bar is 1000 wide: 7.5 s of 30 gives 0.25 and a width of 250. An ad with no length
      // counts as complete, which also avoids dividing by zero, and the width does not drop below
      // 1.
      float f = s.length > 0 ? float(std::min(1.0, s.elapsed / s.length)) : 1.f;
      RectOf(bar->gameObject()).Place({0, 0}, {100, 60}, {std::max(1.f, 1000 * f), 24});
    }
    closeButton_->SetActive(closeButtonShown());
    // "Skip >" remains only for an interstitial whose video is still running.
    closeText_->text = s.ended || s.format == AdFormat::AppOpen || rewarded ? "Close X" : "Skip >";
  }
  // Boxes are reused by position in the list, not tied to an ad. When the first of two banners
  // goes, the second moves into box 0, which is why place, size, name and text are all set again
  // on each sync.
  for (std::size_t i = 0; i < banners.size(); ++i) {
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
  // Spare boxes are hidden rather than destroyed, ready for the next banner.
  for (std::size_t i = banners.size(); i < bannerBoxes_.size(); ++i)
    if (bannerBoxes_[i]) bannerBoxes_[i]->SetActive(false);
}

}  // namespace eng
