#pragma once
// Plays clips on its object: one clip of its own (music, an engine loop, the typing sound)
// and any number of one-shots over it (shots, clicks).
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace eng {

class AudioSource : public Component {
  ENG_COMPONENT(AudioSource)
 public:
  AudioClipPtr clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback rate: 2 is an octave up and half as long
  bool loop = false;
  float panStereo = 0;      // -1 left .. 1 right: a sound from the player's side
  bool mute = false;        // silent but still playing (and keeping time)
  bool playOnAwake = true;  // play `clip` each time the source is enabled

  // Plays `clip` from its beginning (again if it was playing). Needs an enabled source on an
  // active object: otherwise logs a warning and does nothing.
  void Play();
  // Stops `clip` and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once over whatever plays, at volume x volumeScale.
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  // True while the clip or a one-shot plays (false while paused).
  bool isPlaying() const;
  bool paused() const { return paused_; }
  // Seconds into `clip`.
  float time() const;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool CanPlay(const char* what) const;
  bool paused_ = false;
};

}  // namespace eng
