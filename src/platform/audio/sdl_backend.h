#pragma once
// Plays through the sound device with SDL's audio callback and our SoftwareMixer.
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/mixer.h"

namespace eng {

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the default device as 48 kHz float stereo. With no driver named in SDL_AUDIODRIVER
  // and the first driver failing to open a device (alsa on a machine without a sound card),
  // the other compiled-in drivers are tried, except the silent "dummy" and file-writing
  // "disk". Null (and `why`) when no device opens.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* why = nullptr);
  ~SdlAudioBackend() override;

  const char* Name() const override { return "sdl"; }
  VoiceId Start(const VoiceStart& v) override;
  void Stop(VoiceId id) override;
  void Set(VoiceId id, const VoiceParams& p) override;
  bool Playing(VoiceId id) const override;
  double Position(VoiceId id) const override;
  void Advance(double realDt) override;

  const std::string& driver() const { return driver_; }
  int rate() const { return mixer_ ? mixer_->rate() : 0; }

 private:
  SdlAudioBackend() = default;
  bool OpenDevice();
  static void Callback(void* user, unsigned char* stream, int len);

  unsigned int device_ = 0;
  std::string driver_;
  std::unique_ptr<SoftwareMixer> mixer_;
};

}  // namespace eng
