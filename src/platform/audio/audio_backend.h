#pragma once
// Where sounds go: the sound device (SdlAudioBackend) or, in headless runs and tests, a
// recorder that plays nothing but keeps time and writes down what was played.
#include <cstdint>
#include <string>

#include "platform/audio/audio_clip.h"

namespace eng {

using VoiceId = std::uint64_t;  // 0: no voice

// What a playing voice sounds like; the AudioSystem sends it again whenever it changes.
struct VoiceParams {
  float gain = 1;  // source volume x mute x global volume x one-shot scale
  float pitch = 1;
  float pan = 0;  // -1 left only, 0 both sides, 1 right only
  bool loop = false;
  bool paused = false;
};

struct VoiceStart {
  AudioClipPtr clip;
  VoiceParams params;
  // For the record: filled only for a backend that keeps one (building it costs allocations).
  std::string sourcePath;
  bool oneShot = false;
  double gameTime = 0;
  double realTime = 0;
  long frame = 0;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // Starts a voice from the clip's beginning; 0 when it cannot.
  virtual VoiceId Start(const VoiceStart& v) = 0;
  virtual void Stop(VoiceId id) = 0;
  virtual void Set(VoiceId id, const VoiceParams& p) = 0;
  // Started, not stopped and not run to its end (a paused voice is still playing here).
  virtual bool Playing(VoiceId id) const = 0;
  // Seconds into the clip.
  virtual double Position(VoiceId id) const = 0;
  // Once a frame with the real time that passed; the recorder's clock, the device's clean-up.
  virtual void Advance(double realDt) {}
  // Whether Start reads VoiceStart::sourcePath.
  virtual bool RecordsSources() const { return false; }
};

}  // namespace eng
