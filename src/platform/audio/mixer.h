#pragma once
// The software mixer behind the sound device: sums every voice into an interleaved float
// buffer at the device's rate, resampling each clip by its rate and pitch.
#include <vector>

#include "platform/audio/audio_backend.h"

namespace eng {

class SoftwareMixer {
 public:
  SoftwareMixer(int rate, int channels) : rate_(rate), channels_(channels) {}

  VoiceId Add(const AudioClipPtr& clip, const VoiceParams& p);
  void Stop(VoiceId id);
  void Set(VoiceId id, const VoiceParams& p);
  bool Playing(VoiceId id) const;
  double Position(VoiceId id) const;
  // Writes `frames` frames of mixed sound (clipped to [-1, 1]); muted voices still advance.
  void Mix(float* out, int frames);
  // Forgets voices that have ended; returns their clips so the caller can drop them outside
  // the device lock.
  std::vector<AudioClipPtr> TakeFinished();
  int rate() const { return rate_; }
  int channels() const { return channels_; }
  std::size_t voiceCount() const { return voices_.size(); }

 private:
  struct Voice {
    VoiceId id;
    AudioClipPtr clip;
    VoiceParams params;
    double pos = 0;  // clip frames
    bool done = false;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  int rate_;
  int channels_;
  VoiceId next_ = 1;
  std::vector<Voice> voices_;
};

}  // namespace eng
