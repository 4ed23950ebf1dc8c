#include "platform/sdk/ads_sim.h"

namespace eng {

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

bool IsFullScreen(AdFormat f) {
  return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial ||
         f == AdFormat::AppOpen;
}

AdNetworkSim::AdNetworkSim() { SetAllReady(true); }

void AdNetworkSim::SetAllReady(bool ready) {
  fill_ = ready;
  for (auto& net : ready_)
    for (bool& r : net) r = ready;
}

void AdNetworkSim::SetReady(AdFormat f, bool ready, AdNetwork n) { ready_[int(n)][int(f)] = ready; }

void AdNetworkSim::Start(AdNetwork n) {
  started_[int(n)] = true;
  Record(n, AdFormat::Banner, "start");
}

void AdNetworkSim::Load(AdFormat f, AdNetwork n) {
  Record(n, f, "load");
  if (fill_) {
    ready_[int(n)][int(f)] = true;
    Queue([this, n, f] {
      if (listener_.loaded) listener_.loaded(n, f);
    });
  } else {
    Queue([this, n, f] {
      if (listener_.failedToLoad) listener_.failedToLoad(n, f, "No fill");
    });
  }
}

bool AdNetworkSim::Ready(AdFormat f, AdNetwork n) const { return ready_[int(n)][int(f)]; }

bool AdNetworkSim::Show(AdFormat f, AdNetwork n) {
  if (!IsFullScreen(f)) {
    Record(n, f, "show");
    visible_[int(n)][int(f)] = true;
    return true;
  }
  if (!ready_[int(n)][int(f)] || onScreen_) {
    Record(n, f, "show-failed");
    Queue([this, n, f] {
      if (listener_.failedToShow)
        listener_.failedToShow(n, f, onScreen_ ? "An ad is already showing" : "Not ready");
    });
    return false;
  }
  Record(n, f, "show");
  ready_[int(n)][int(f)] = false;  // a full-screen ad is used up by showing it
  onScreen_ = OnScreen{n, f};
  Queue([this, n, f] {
    if (listener_.opened) listener_.opened(n, f);
  });
  return true;
}

void AdNetworkSim::Hide(AdFormat f, AdNetwork n) {
  Record(n, f, "hide");
  visible_[int(n)][int(f)] = false;
}

bool AdNetworkSim::BannerVisible(AdFormat f, AdNetwork n) const { return visible_[int(n)][int(f)]; }

bool AdNetworkSim::EndOnScreen(const char* what, bool reward) {
  if (!onScreen_) return false;
  OnScreen s = *onScreen_;
  onScreen_.reset();
  Record(s.network, s.format, what);
  bool pays = reward && (s.format == AdFormat::Rewarded || s.format == AdFormat::RewardedInterstitial);
  Queue([this, s, pays] {
    if (pays && listener_.rewarded) listener_.rewarded(s.network, s.format, 1, "Reward");
    if (listener_.closed) listener_.closed(s.network, s.format);
  });
  return true;
}

bool AdNetworkSim::Finish() { return EndOnScreen("finish", true); }
bool AdNetworkSim::Skip() { return EndOnScreen("skip", false); }
bool AdNetworkSim::Close() { return EndOnScreen("close", false); }

int AdNetworkSim::Count(AdFormat f, const std::string& what, AdNetwork n) const {
  int c = 0;
  for (auto& r : records_)
    if (r.network == n && r.format == f && r.what == what) ++c;
  return c;
}

int AdNetworkSim::CountAny(AdFormat f, const std::string& what) const {
  return Count(f, what, AdNetwork::Primary) + Count(f, what, AdNetwork::Secondary);
}

void AdNetworkSim::Record(AdNetwork n, AdFormat f, std::string what) {
  records_.push_back(AdRecord{n, f, std::move(what)});
}

void AdNetworkSim::BeginFrame() {
  // A handler may queue more (closed -> load): deliver those on the following frame.
  auto batch = std::move(queued_);
  queued_.clear();
  for (auto& fn : batch) fn();
}

}  // namespace eng
