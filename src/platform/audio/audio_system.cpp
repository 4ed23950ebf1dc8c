/*
 * Keeps the list of voices that ties each backend voice to its source, and sends the sources'
 * current settings to the backend. Sources start and stop voices here at any time; BeginFrame then
 * sends settings, moves the backend's clock and drops voices that have ended, and EndFrame sends
 * settings again. The backend can be swapped while running, which stops all voices.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/recording_backend.h"
#include "platform/audio/sdl_backend.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace eng {

// Starting with a recorder, and putting one in wherever null is given, keeps backend_ non-null, so
// the other methods use it unchecked.
AudioSystem::AudioSystem(Engine& e) : engine_(e), backend_(std::make_unique<RecordingAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::StopVoices() {
  for (auto& v : voices_) backend_->Stop(v.id);
  voices_.clear();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<RecordingAudioBackend>();
  // Voice ids belong to the backend that issued them, so the voices must stop before it is
  // replaced.
  StopVoices();
  backend_ = std::move(backend);
}

bool AudioSystem::UseSdlBackend() {
  std::string why;
  auto sdl = SdlAudioBackend::Open(&why);
  if (!sdl) {
    Log::Warning("audio: no sound device (" + why + "), playing silently");
    // A recorder already in place stays, since swapping it would stop its voices.
    if (!recording()) SetBackend(nullptr);
    return false;
  }
  Log::Debug("audio: playing through the " + sdl->driver() + " driver");
  SetBackend(std::move(sdl));
  return true;
}

void AudioSystem::UseRecordingBackend() { SetBackend(nullptr); }

RecordingAudioBackend* AudioSystem::recording() {
  return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& s, const Voice& v) const {
  VoiceParams p;
  float own = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
  // Volume 0.8, scale 0.5 and global volume 0.5 give a gain of 0.2. The scale has no upper limit,
  // so gain can exceed 1.
  p.gain = own * std::max(0.0f, v.scale) * std::clamp(volume, 0.0f, 1.0f);
  p.pitch = s.pitch;
  p.pan = std::clamp(s.panStereo, -1.0f, 1.0f);
  p.loop = !v.oneShot && s.loop;
  p.paused = paused || s.paused();
  return p;
}

VoiceId AudioSystem::StartVoice(AudioSource& s, const AudioClipPtr& clip, bool oneShot, float scale) {
  Voice v{0, &s, s.Life(), oneShot, scale};
  VoiceStart start;
  start.clip = clip;
  start.params = ParamsFor(s, v);
  if (backend_->RecordsSources() && s.gameObject()) start.sourcePath = s.gameObject()->Path();
  start.oneShot = oneShot;
  const TimeInfo& t = engine_.time();
  start.gameTime = t.time;
  start.realTime = t.unscaledTime;
  start.frame = t.frameCount;
  if (clip && s.gameObject()) started_.push_back({clip, s.transform().position()});
  v.id = backend_->Start(start);
  // Id 0 means nothing started, so no voice is listed, though started_ already has the clip.
  if (v.id) voices_.push_back(v);
  return v.id;
}

void AudioSystem::PlayMain(AudioSource& s) {
  // One clip of its own per source: a new Play replaces the old one, one-shots go on.
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source != &s || v.oneShot) return false;
    backend_->Stop(v.id);
    return true;
  });
  // Without a clip, the old voice has still been stopped and nothing replaces it.
  if (s.clip) StartVoice(s, s.clip, false, 1);
}

void AudioSystem::PlayOneShot(AudioSource& s, const AudioClipPtr& clip, float volumeScale) {
  if (clip) StartVoice(s, clip, true, volumeScale);
}

void AudioSystem::StopAll(const AudioSource& s) {
  std::erase_if(voices_, [&](const Voice& v) {
    if (v.source != &s) return false;
    backend_->Stop(v.id);
    return true;
  });
}

bool AudioSystem::IsPlaying(const AudioSource& s) const {
  // Only the source's own pause counts here; under the global pause a voice still reports as
  // playing.
  if (s.paused()) return false;
  for (auto& v : voices_)
    if (v.source == &s && backend_->Playing(v.id)) return true;
  return false;
}

double AudioSystem::Time(const AudioSource& s) const {
  for (auto& v : voices_)
    if (v.source == &s && !v.oneShot) return backend_->Position(v.id);
  return 0;
}

void AudioSystem::Refresh(const AudioSource& s) {
  for (auto& v : voices_)
    if (v.source == &s) backend_->Set(v.id, ParamsFor(s, v));
}

void AudioSystem::Sync() {
  std::erase_if(voices_, [&](const Voice& v) {
    // The life flag is checked before v.source is dereferenced, because the source may be gone by
    // now.
    if (!v.life->alive) {
      backend_->Stop(v.id);
      return true;
    }
    backend_->Set(v.id, ParamsFor(*v.source, v));
    return false;
  });
}

void AudioSystem::BeginFrame() {
  // Settings changed since the last frame count for the time that passed since.
  Sync();
  backend_->Advance(engine_.time().unscaledDeltaTime);
  std::erase_if(voices_, [&](const Voice& v) {
    if (!v.life->alive) {
      backend_->Stop(v.id);
      return true;
    }
    return !backend_->Playing(v.id);
  });
}

void AudioSystem::EndFrame() {
  Sync();
  // Started between two frames (a driver, a test) counts for the next frame.
  started_.clear();
}

void AudioSystem::Shutdown() {
  StopVoices();
  // A fresh recorder keeps later calls working on a valid backend.
  backend_ = std::make_unique<RecordingAudioBackend>();  // closes the device
}

float AudioListener::volume() { return Engine::Current().Service<AudioSystem>().volume; }
// Only stores the value; playing voices pick it up at the next Sync or Refresh.
void AudioListener::SetVolume(float v) { Engine::Current().Service<AudioSystem>().volume = v; }
bool AudioListener::pause() { return Engine::Current().Service<AudioSystem>().paused; }
void AudioListener::SetPause(bool p) { Engine::Current().Service<AudioSystem>().paused = p; }

}  // namespace eng
