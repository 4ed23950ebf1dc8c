/*
 * Connects the backend calls to a mixer that SDL's audio callback drains. The callback runs on
 * SDL's own thread with the device lock held, so every method that touches the mixer while the
 * device is open takes that lock first. Open tries the default driver and then the others; Advance
 * clears out ended voices.
 */
#include "platform/audio/sdl_backend.h"

#include <SDL.h>

#include <cstring>

namespace eng {

namespace {
// Holds the device lock for a scope (the callback runs under the same lock).
struct DeviceLock {
  SDL_AudioDeviceID dev;
  explicit DeviceLock(SDL_AudioDeviceID d) : dev(d) { SDL_LockAudioDevice(dev); }
  ~DeviceLock() { SDL_UnlockAudioDevice(dev); }
};
}  // namespace

void SdlAudioBackend::Callback(void* user, unsigned char* stream, int len) {
  auto* self = static_cast<SdlAudioBackend*>(user);
  // The length is in bytes: 8192 bytes / 4 per float / 2 channels gives 1024 frames.
  int frames = len / int(sizeof(float)) / self->mixer_->channels();
  self->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioBackend::OpenDevice() {
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = this;
  SDL_AudioSpec have;
  // No changes allowed: SDL converts to whatever the hardware wants behind the callback.
  mixer_ = std::make_unique<SoftwareMixer>(want.freq, want.channels);
  // The mixer has to exist before this call, because the callback reads it through userdata. The
  // final 0 makes SDL keep the requested format, so the mixer's rate and channel count stay right.
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    mixer_.reset();
    return false;
  }
  device_ = dev;
  const char* d = SDL_GetCurrentAudioDriver();
  driver_ = d ? d : "";
  // SDL opens devices paused; the callback starts to pull sound only after this.
  SDL_PauseAudioDevice(dev, 0);
  return true;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  // Created only once the subsystem is up, so the destructor's SDL_QuitSubSystem matches a
  // successful init on every later return.
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend);
  if (b->OpenDevice()) return b;
  // Saved now because the attempts below overwrite SDL's error text, and the default driver's
  // failure is the one reported.
  std::string firstError = SDL_GetError();
  const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  if (!named || !*named) {
    std::string first = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
      const char* name = SDL_GetAudioDriver(i);
      if (!name || first == name || !std::strcmp(name, "dummy") || !std::strcmp(name, "disk")) continue;
      // SDL_AudioInit shuts down the current driver before starting the named one, so OpenDevice
      // then runs against the new driver.
      if (SDL_AudioInit(name) == 0 && b->OpenDevice()) return b;
    }
  }
  if (why) *why = firstError;
  return nullptr;  // the backend's destructor releases the audio subsystem
}

SdlAudioBackend::~SdlAudioBackend() {
  // Closing comes first: it ends the callback, which would otherwise use a destroyed mixer.
  if (device_) SDL_CloseAudioDevice(device_);
  mixer_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId SdlAudioBackend::Start(const VoiceStart& v) {
  DeviceLock lock(device_);
  return mixer_->Add(v.clip, v.params);
}

void SdlAudioBackend::Stop(VoiceId id) {
  DeviceLock lock(device_);
  mixer_->Stop(id);
}

void SdlAudioBackend::Set(VoiceId id, const VoiceParams& p) {
  DeviceLock lock(device_);
  mixer_->Set(id, p);
}

bool SdlAudioBackend::Playing(VoiceId id) const {
  DeviceLock lock(device_);
  return mixer_->Playing(id);
}

double SdlAudioBackend::Position(VoiceId id) const {
  DeviceLock lock(device_);
  return mixer_->Position(id);
}

// The elapsed time is ignored, since the callback moves the voices as the device consumes sound.
void SdlAudioBackend::Advance(double) {
  std::vector<AudioClipPtr> gone;
  {
    DeviceLock lock(device_);
    gone = mixer_->TakeFinished();
  }
  // `gone` drops the clips here, on the main thread, outside the lock.
}

}  // namespace eng
