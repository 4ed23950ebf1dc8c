#include "platform/animation/animation.h"

#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace eng {

// A clip without length counts as finished, which also avoids dividing by zero. A looping clip's
// time is never wrapped in Step, so it is wrapped here: played backwards, a time of -0.5 in a clip
// of length 2 becomes 1.5 and gives 0.75.
float AnimationState::normalizedTime() const {
  if (length <= 0) return 1;
  if (loop) {
    float t = std::fmod(time, length);
    if (t < 0) t += length;
    return t / length;
  }
  float n = time / length;
  return n < 0 ? 0 : (n > 1 ? 1 : n);
}

// Adding a name that exists updates its settings but keeps its time and weight, so a playing clip
// carries on.
AnimationState& Animation::AddClip(const AnimationClipInfo& info) {
  if (AnimationState* s = Find(info.name)) {
    s->length = info.length;
    s->speed = info.speed;
    s->loop = info.loop;
    return *s;
  }
  AnimationState s;
  s.name = info.name;
  s.length = info.length;
  s.speed = info.speed;
  s.loop = info.loop;
  states_.push_back(std::move(s));
  return states_.back();
}

bool Animation::HasClip(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return true;
  return false;
}

AnimationState* Animation::Find(std::string_view name) {
  for (auto& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

// Throws for an unknown name, whereas Play and CrossFade only log a warning and return false.
AnimationState& Animation::operator[](std::string_view name) {
  if (AnimationState* s = Find(name)) return *s;
  throw MissingReference("no animation clip \"" + std::string(name) + "\"");
}

const AnimationState& Animation::operator[](std::string_view name) const {
  return const_cast<Animation&>(*this)[name];
}

static void WarnUnknown(const Animation& a, std::string_view name) {
  std::string where = a.gameObject() ? a.gameObject()->Path() : std::string("?");
  Log::Warning("Animation on " + where + ": no clip \"" + std::string(name) + "\" to play");
}

bool Animation::Play() {
  if (clip.empty()) return false;
  return Play(clip);
}

// Cuts to the clip at once, with no fade. A clip that is already playing keeps its time, so
// repeated calls do not restart it; one that has ended starts over.
bool Animation::Play(std::string_view name) {
  AnimationState* target = Find(name);
  if (!target) {
    WarnUnknown(*this, name);
    return false;
  }
  for (auto& s : states_) {
    if (&s == target) continue;
    s.playing_ = false;
    s.time = 0;
    s.weight_ = s.targetWeight_ = 0;
  }
  // A clip with negative speed runs backwards, so it starts from its end.
  if (!target->playing_) target->time = target->speed < 0 ? target->length : 0;
  target->playing_ = true;
  target->weight_ = target->targetWeight_ = 1;
  target->fadeRate_ = 0;
  current_ = target->name;
  UpdatePose();
  return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  if (fadeLength <= 0) return Play(name);
  AnimationState* target = Find(name);
  if (!target) {
    WarnUnknown(*this, name);
    return false;
  }
  // Weight change per second: a fade of 0.25 seconds gives a rate of 4.
  float rate = 1.0f / fadeLength;
  for (auto& s : states_) {
    if (&s == target) continue;
    s.targetWeight_ = 0;
    s.fadeRate_ = rate;
    // A clip that ended by itself keeps its weight, and Step skips stopped clips, so that weight
    // would never fade.
    if (!s.playing_) s.weight_ = 0;
  }
  // Only a stopped clip starts from weight 0. One still fading out turns round from its present
  // weight, without a jump.
  if (!target->playing_) {
    target->time = target->speed < 0 ? target->length : 0;
    target->weight_ = 0;
  }
  target->playing_ = true;
  target->targetWeight_ = 1;
  target->fadeRate_ = rate;
  current_ = target->name;
  UpdatePose();
  return true;
}

// pose_ is left as it is: with time and weight at zero, UpdatePose returns early for a stopped
// current clip, so the last pose stays.
void Animation::Stop() {
  for (auto& s : states_) {
    s.playing_ = false;
    s.time = 0;
    s.weight_ = s.targetWeight_ = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = Find(name)) {
    s->playing_ = false;
    s->time = 0;
    s->weight_ = s->targetWeight_ = 0;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  for (auto& s : states_)
    if (s.name == name) return s.playing_;
  return false;
}

bool Animation::isPlaying() const {
  for (auto& s : states_)
    if (s.playing_) return true;
  return false;
}

float Animation::normalizedTime() const {
  for (auto& s : states_)
    if (s.name == current_) return s.normalizedTime();
  return 0;
}

void Animation::Step(float dt) {
  for (auto& s : states_) {
    if (!s.playing_) continue;
    s.time += dt * s.speed;
    if (!s.loop) {
      if (s.speed >= 0 && s.time >= s.length) {
        s.time = s.length;
        s.playing_ = false;  // a clip that plays once ends on its last frame
      } else if (s.speed < 0 && s.time <= 0) {
        // The weight is not cleared, so UpdatePose still draws this first frame although the clip
        // has stopped at time 0.
        s.time = 0;
        s.playing_ = false;
      }
    }
    if (s.weight_ != s.targetWeight_) {
      // At rate 4 and dt 0.1 the step is 0.4, so a weight goes 0, 0.4, 0.8, 1; the min and max
      // below stop it overshooting.
      float step = s.fadeRate_ * dt;
      if (s.weight_ < s.targetWeight_)
        s.weight_ = std::min(s.targetWeight_, s.weight_ + step);
      else
        s.weight_ = std::max(s.targetWeight_, s.weight_ - step);
      // Stopping and rewinding a faded-out clip makes its next CrossFade start afresh.
      if (s.weight_ <= 0 && s.targetWeight_ <= 0) {
        s.playing_ = false;
        s.time = 0;
      }
    }
  }
  UpdatePose();
}

// Besides the current clip, only the heaviest other playing clip enters the pose.
void Animation::UpdatePose() {
  const AnimationState* cur = nullptr;
  const AnimationState* from = nullptr;
  for (auto& s : states_) {
    if (s.name == current_)
      cur = &s;
    else if (s.playing_ && s.weight_ > 0 && (!from || s.weight_ > from->weight_))
      from = &s;
  }
  // A stopped clip keeps the pose it was last drawn with.
  if (!cur || (!cur->playing_ && cur->time == 0 && cur->weight_ == 0)) return;
  pose_.clip = cur->name;
  pose_.normalizedTime = cur->normalizedTime();
  if (from && cur->weight_ < 1) {
    pose_.fromClip = from->name;
    pose_.fromNormalizedTime = from->normalizedTime();
    float total = cur->weight_ + from->weight_;
    // The two weights are scaled to sum to 1: 0.5 against 0.3 gives a blend of 0.625.
    pose_.blend = total > 0 ? cur->weight_ / total : 1;
  } else {
    // With nothing to blend from, the current clip shows in full even while its own weight is
    // still rising.
    pose_.fromClip.clear();
    pose_.fromNormalizedTime = 0;
    pose_.blend = 1;
  }
}

void Animation::VisitFields(FieldVisitor& v) {
  v.Visit("clip", clip);
  v.Visit("playAutomatically", playAutomatically);
  v.Visit("clips", states_);
  // Read only: what is playing now.
  std::string cur = current_;
  v.VisitReadOnly("currentClip", cur);
  bool playing = isPlaying();
  v.VisitReadOnly("isPlaying", playing);
  float t = normalizedTime();
  v.VisitReadOnly("normalizedTime", t);
}

void Animation::OnEnable() {
  engine().Service<AnimationSystem>().Add(this);
  // Only the first time: an object switched off and on again (the pause menu hides the scene)
  // keeps what it was playing, and a dead creature does not stand up.
  if (!autoPlayed_ && playAutomatically && !clip.empty() && HasClip(clip)) Play(clip);
  autoPlayed_ = true;
}

// Clip times and weights are kept, so playback resumes where it was once the component is enabled
// again.
void Animation::OnDisable() {
  if (auto* sys = engine().FindService<AnimationSystem>()) sys->Remove(this);
}

}  // namespace eng
