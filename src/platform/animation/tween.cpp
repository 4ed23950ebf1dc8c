#include "platform/animation/tween.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace eng {

void Tween::Start() {
  if (!captured_) {
    Capture();
    captured_ = true;
  }
  elapsed_ = 0;
  completedLoops_ = 0;
  delayLeft_ = std::max(0.0f, delay);
  state_ = delayLeft_ > 0 ? TweenState::Delayed : TweenState::Running;
  // The start values show at once, also while the delay runs (a popup starts hidden).
  ApplyAt(0);
}

void Tween::Play() {
  switch (state_) {
    case TweenState::Idle:
    case TweenState::Killed:
      Start();
      break;
    case TweenState::Paused:
      state_ = pausedFrom_;
      break;
    default:
      break;
  }
}

void Tween::Pause() {
  if (!isPlaying()) return;
  pausedFrom_ = state_;
  state_ = TweenState::Paused;
}

void Tween::Kill() {
  if (state_ == TweenState::Killed) return;
  state_ = TweenState::Killed;
  if (captured_) OnKilled();
  captured_ = false;
}

void Tween::Restart() { Start(); }

void Tween::SetDelay(float seconds) {
  delay = seconds;
  if (state_ == TweenState::Delayed || (state_ == TweenState::Paused && pausedFrom_ == TweenState::Delayed))
    delayLeft_ = std::max(0.0f, seconds);
}

void Tween::ApplyAt(float e) {
  float d = LoopDuration();
  float raw = d > 0 ? e / d : 1;
  if (reversed()) raw = 1 - raw;
  Apply(ApplyEase(ease, raw, overshoot));
}

void Tween::Finish() {
  state_ = TweenState::Complete;
  ++completedLoops_;
  if (onComplete) {
    auto callback = onComplete;  // the callback may replace itself
    engine().SafeCall(this, "onComplete", [&] { callback(); });
  }
}

void Tween::Step(double gameDt, double realDt) {
  if (state_ != TweenState::Delayed && state_ != TweenState::Running) return;
  float dt = float(ignoreTimeScale ? realDt : gameDt);
  if (state_ == TweenState::Delayed) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    dt = -delayLeft_;
    delayLeft_ = 0;
    state_ = TweenState::Running;
  }
  float d = LoopDuration();
  int total = loops == 0 ? 1 : loops;
  if (d <= 0) {
    // Nothing to run over: show the end (and stay there when looping for ever).
    ApplyAt(0);
    if (total > 0) Finish();
    return;
  }
  elapsed_ += dt;
  // Frame times do not add up exactly: a 4 s tween run for 240 frames of 1/60 s is done.
  constexpr float kSlack = 1e-5f;
  while (elapsed_ >= d - kSlack) {
    if (total > 0 && completedLoops_ + 1 >= total) {
      elapsed_ = d;
      ApplyAt(d);
      Finish();
      return;
    }
    elapsed_ = std::max(0.0f, elapsed_ - d);
    ++completedLoops_;
  }
  ApplyAt(elapsed_);
}

void Tween::VisitFields(FieldVisitor& v) {
  v.Visit("duration", duration);
  v.Visit("delay", delay);
  v.Visit("loops", loops);
  v.Visit("loopType", loopType);
  v.Visit("ease", ease);
  v.Visit("overshoot", overshoot);
  v.Visit("autoPlay", autoPlay);
  v.Visit("restartOnEnable", restartOnEnable);
  v.Visit("ignoreTimeScale", ignoreTimeScale);
  // Read only.
  TweenState s = state_;
  v.VisitReadOnly("state", s);
  float e = elapsed_;
  v.VisitReadOnly("elapsed", e);
}

void Tween::OnEnable() {
  engine().Service<TweenSystem>().Add(this);
  bool first = !everEnabled_;
  everEnabled_ = true;
  if (autoPlay && (first || restartOnEnable)) {
    state_ = TweenState::Idle;
    Start();
  }
}

void Tween::OnDisable() {
  if (auto* sys = engine().FindService<TweenSystem>()) sys->Remove(this);
  // Attention tweens put their object back, so it is not left half-scaled while hidden.
  if (restartOnEnable) {
    if (captured_) OnKilled();
    captured_ = false;
    state_ = TweenState::Idle;
  }
}

void TweenSystem::Add(Tween* t) {
  for (auto& r : tweens_)
    if (r.get() == t) return;
  tweens_.emplace_back(t);
}

void TweenSystem::Remove(Tween* t) {
  std::erase_if(tweens_, [t](const Ref<Tween>& r) { return !r || r.get() == t; });
}

void TweenSystem::Advance(double dt) {
  double real = engine_.time().unscaledDeltaTime;
  // A completion callback may add or remove tweens: step a copy of the list.
  std::vector<Ref<Tween>> now = tweens_;
  for (auto& r : now) {
    Tween* t = r.get();
    if (!t || !t->isActiveAndEnabled()) continue;
    engine_.SafeCall(t, "Tween", [&] { t->Step(dt, real); });
  }
  std::erase_if(tweens_, [](const Ref<Tween>& r) { return !r; });
}

void KillTweens(GameObject* obj) {
  if (!obj) return;
  for (Tween* t : obj->GetComponents<Tween>()) t->Kill();
}

}  // namespace eng
