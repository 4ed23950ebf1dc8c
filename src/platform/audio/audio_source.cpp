/*
 * Turns calls on a source into requests to the AudioSystem, which holds the voices; the source
 * keeps only its settings and the paused flag. Calls that start sound must pass CanPlay first,
 * while stopping, pausing and queries look the system up and cope without one. Disabling or
 * destroying the source stops its clip and its one-shots alike.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace eng {

bool AudioSource::CanPlay(const char* what) const {
  GameObject* o = gameObject();
  if (o && enabled() && o->activeInHierarchy() && !o->destroying()) return true;
  Log::Warning(std::string("AudioSource on ") + (o ? o->Path() : std::string("?")) + ": cannot " + what +
               " while disabled or inactive");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  // Cleared before PlayMain, which reads the flag through ParamsFor: a source paused earlier would
  // otherwise start its new voice paused.
  paused_ = false;
  engine().Service<AudioSystem>().PlayMain(*this);
}

void AudioSource::Stop() {
  paused_ = false;
  if (auto* s = engine().FindService<AudioSystem>()) s->StopAll(*this);
}

void AudioSource::Pause() {
  // Set first, because Refresh sends the flag on to the voices of this source, one-shots included.
  paused_ = true;
  if (auto* s = engine().FindService<AudioSystem>()) s->Refresh(*this);
}

void AudioSource::UnPause() {
  paused_ = false;
  if (auto* s = engine().FindService<AudioSystem>()) s->Refresh(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot || !CanPlay("play a one-shot")) return;
  engine().Service<AudioSystem>().PlayOneShot(*this, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
  // Without an object the engine is not asked, and the source counts as not playing.
  auto* s = gameObject() ? engine().FindService<AudioSystem>() : nullptr;
  return s && s->IsPlaying(*this);
}

float AudioSource::time() const {
  auto* s = gameObject() ? engine().FindService<AudioSystem>() : nullptr;
  return s ? float(s->Time(*this)) : 0;
}

void AudioSource::VisitFields(FieldVisitor& v) {
  std::string name = ClipName(clip);
  v.VisitReadOnly("clip", name);  // read only
  v.Visit("volume", volume);
  v.Visit("pitch", pitch);
  v.Visit("loop", loop);
  v.Visit("panStereo", panStereo);
  v.Visit("mute", mute);
  v.Visit("playOnAwake", playOnAwake);
  bool playing = isPlaying();
  v.VisitReadOnly("isPlaying", playing);  // read only
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// A disabled or hidden source falls silent, like a speaker switched off.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

}  // namespace eng
