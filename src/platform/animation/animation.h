#pragma once
// Clip animation: a set of named clips ("walk", "run", "die"), one playing (or two while
// cross-fading), advanced on game time by the AnimationSystem. There are no keyframes: the
// renderer poses a model from the clip name and normalised time in pose().
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"

namespace eng {

// How a clip is described when it is added.
struct AnimationClipInfo {
  std::string name;
  float length = 1;  // seconds at speed 1
  float speed = 1;
  bool loop = false;
};

// The playback state of one clip; reached with animation["walk"].
class AnimationState {
 public:
  std::string name;
  float length = 1;
  float speed = 1;  // playback rate; 2 plays a 1 s clip in 0.5 s
  bool loop = false;
  float time = 0;  // seconds into the clip

  bool playing() const { return playing_; }
  float weight() const { return weight_; }
  // 0..1 through the clip (wrapped for looping clips).
  float normalizedTime() const;

 private:
  friend class Animation;
  bool playing_ = false;
  float weight_ = 0;
  float targetWeight_ = 0;
  float fadeRate_ = 0;  // weight per second while fading
};

// What the renderer draws: the clip being played, and the clip it is fading from.
struct AnimationPose {
  std::string clip;  // empty: the model's rest pose
  float normalizedTime = 0;
  std::string fromClip;  // non-empty while cross-fading
  float fromNormalizedTime = 0;
  float blend = 1;  // weight of `clip` against `fromClip`
};

class Animation : public Component {
  ENG_COMPONENT(Animation)
 public:
  std::string clip;               // the default clip
  bool playAutomatically = true;  // play the default clip when first enabled

  // Adds (or replaces) a clip.
  AnimationState& AddClip(const AnimationClipInfo& info);
  bool HasClip(std::string_view name) const;
  int GetClipCount() const { return int(states_.size()); }

  // Plays the default clip.
  bool Play();
  // Plays a clip at full weight and stops the others. A clip that is already playing goes on
  // from where it is (so calling this every frame does not freeze it). An unknown name logs a
  // warning and returns false.
  bool Play(std::string_view name);
  // Fades the clip in over `fadeLength` seconds and the others out.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  // Stops and rewinds every clip; the model keeps the pose it had.
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // The state of a clip; throws MissingReference for an unknown name.
  AnimationState& operator[](std::string_view name);
  const AnimationState& operator[](std::string_view name) const;
  AnimationState* Find(std::string_view name);
  const std::vector<AnimationState>& states() const { return states_; }

  // The clip last started by Play or CrossFade (kept after it ends), and its progress.
  const std::string& currentClip() const { return current_; }
  float normalizedTime() const;
  const AnimationPose& pose() const { return pose_; }

  // Advances every playing clip; called by the AnimationSystem.
  void Step(float dt);

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdatePose();
  std::vector<AnimationState> states_;
  std::string current_;
  AnimationPose pose_;
  bool autoPlayed_ = false;
};

}  // namespace eng
