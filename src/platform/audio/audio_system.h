#pragma once
// The engine's audio: voices started by AudioSources, the global (listener) volume and pause,
// and the backend they play through. Headless runs and tests use the recording backend (the
// default); window mode calls UseSdlBackend().
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/system.h"

namespace eng {

class AudioSource;
class Engine;
class RecordingAudioBackend;

class AudioSystem : public System {
 public:
  explicit AudioSystem(Engine& e);
  ~AudioSystem() override;

  float volume = 1;     // global volume, 0..1
  bool paused = false;  // global pause: every voice holds where it is

  // Plays through the sound device from now on. When no device opens, logs why and keeps the
  // (silent) recording backend, so playing state still follows the clips; returns false then.
  bool UseSdlBackend();
  void UseRecordingBackend();
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The recorder, when that is the backend in use.
  RecordingAudioBackend* recording();

  // ---- used by AudioSource
  // Restarts the source's own clip from its beginning.
  void PlayMain(AudioSource& s);
  void PlayOneShot(AudioSource& s, const AudioClipPtr& clip, float volumeScale);
  // Stops the source's clip and its one-shots.
  void StopAll(const AudioSource& s);
  bool IsPlaying(const AudioSource& s) const;
  // Seconds into the source's own clip.
  double Time(const AudioSource& s) const;
  // Sends the source's volume, mute, pitch, loop and pause to its voices now.
  void Refresh(const AudioSource& s);
  std::size_t voiceCount() const { return voices_.size(); }

  // The clips started since the last frame ended and where (captions for players who cannot
  // hear), muted ones included.
  struct Started {
    AudioClipPtr clip;  // never null
    Vec3 position;
  };
  const std::vector<Started>& StartedThisFrame() const { return started_; }

  void BeginFrame() override;  // voices run on by the real time of the frame
  void EndFrame() override;    // changes made during the frame reach the device at once
  void Shutdown() override;

 private:
  struct Voice {
    VoiceId id;
    const AudioSource* source;
    std::shared_ptr<Liveness> life;
    bool oneShot;
    float scale;
  };
  VoiceParams ParamsFor(const AudioSource& s, const Voice& v) const;
  VoiceId StartVoice(AudioSource& s, const AudioClipPtr& clip, bool oneShot, float scale);
  void StopVoices();
  void Sync();

  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;
  std::vector<Started> started_;
};

// The global volume and pause of the current engine's audio.
class AudioListener {
 public:
  static float volume();
  static void SetVolume(float v);
  static bool pause();
  static void SetPause(bool p);
};

}  // namespace eng
