#pragma once
// Tweens: components that animate their own object over time (a flight path, a pulsing
// button, a popup). Scene builders set them up; game code calls Play, Pause and Kill.
//
//   idle --Play--> delay --> running --(last loop ends)--> complete (onComplete fires)
//   running/delay --Pause--> paused --Play--> where it was
//   any --Kill--> killed (Play starts afresh) ; Restart: from the beginning, from any state
#include <functional>
#include <vector>

#include "platform/animation/ease.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/system.h"

namespace eng {

enum class LoopType {
  Restart,  // each loop starts again from the beginning
  Yoyo,     // every other loop runs backwards
};

enum class TweenState { Idle, Delayed, Running, Paused, Complete, Killed };

class Tween : public Component {
 public:
  float duration = 1;  // seconds per loop
  float delay = 0;     // seconds before the first loop, counted from Play or Restart
  int loops = 1;       // -1: for ever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Linear;
  float overshoot = 1.70158f;    // how far the Back eases go past the end
  bool autoPlay = true;          // play when first enabled
  bool restartOnEnable = false;  // play from the beginning each time it is enabled
  bool ignoreTimeScale = false;  // run on real time (keeps going while the game is paused)
  std::function<void()> onComplete;

  // Starts, or resumes a paused tween. A completed tween stays complete (use Restart).
  void Play();
  void Pause();
  // Stops for good; what the object looks like afterwards depends on the kind of tween.
  void Kill();
  // From the beginning (with the delay again).
  void Restart();
  // The delay before the first loop of the next Play/Restart (or of the one waiting now).
  void SetDelay(float seconds);

  TweenState state() const { return state_; }
  bool isPlaying() const { return state_ == TweenState::Running || state_ == TweenState::Delayed; }
  bool isComplete() const { return state_ == TweenState::Complete; }
  bool isKilled() const { return state_ == TweenState::Killed; }
  // Seconds into the current loop, and loops finished so far.
  float elapsed() const { return elapsed_; }
  int completedLoops() const { return completedLoops_; }

  // Called by the TweenSystem once a frame with the game and real frame times.
  void Step(double gameDt, double realDt);

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Remembers the values the tween animates from (called when a run starts).
  virtual void Capture() {}
  // Sets the object for eased progress p (0 at the start of a loop, 1 at its end).
  virtual void Apply(float p) = 0;
  // Called on Kill, and on disable for tweens that restart on enable.
  virtual void OnKilled() {}
  // Seconds per loop; a speed-based path works it out from its length.
  virtual float LoopDuration() const { return duration; }
  // Whether Capture has run for the current run.
  bool captured() const { return captured_; }
  // True on the backward loops of a yoyo.
  bool reversed() const { return loopType == LoopType::Yoyo && (completedLoops_ % 2) == 1; }

 private:
  void Start();
  void ApplyAt(float elapsed);
  void Finish();

  TweenState state_ = TweenState::Idle;
  TweenState pausedFrom_ = TweenState::Idle;
  float delayLeft_ = 0;
  float elapsed_ = 0;
  int completedLoops_ = 0;
  bool captured_ = false;
  bool everEnabled_ = false;
};

// Steps every enabled tween on an active object, in the frame's Advance phase.
class TweenSystem : public System {
 public:
  explicit TweenSystem(Engine& e) : engine_(e) {}
  void Add(Tween* t);
  void Remove(Tween* t);
  std::size_t count() const { return tweens_.size(); }
  void Advance(double dt) override;
  int Order() const override { return 200; }

 private:
  Engine& engine_;
  std::vector<Ref<Tween>> tweens_;
};

// Kills every tween on the object (a dying flying creature stops on its path).
void KillTweens(GameObject* obj);

}  // namespace eng
