/*
 * Holds sound as floats and converts it from and to signed 16-bit samples. The constructor ensures
 * a positive rate and channel count and whole frames.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), samples_(std::move(samples)) {
  if (frequency_ <= 0 || channels_ <= 0) throw std::invalid_argument("audio clip " + name_ + ": bad format");
  // Drops a trailing partial frame: 7 stereo samples become 6.
  samples_.resize(samples_.size() - samples_.size() % std::size_t(channels_));
}

std::shared_ptr<AudioClip> AudioClip::FromS16(std::string name, int frequency, int channels,
                                              const std::int16_t* data, std::size_t count) {
  std::vector<float> f(count);
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  for (std::size_t i = 0; i < count; ++i) f[i] = float(data[i]) / 32768.0f;
  return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(f));
}

float AudioClip::Peak() const {
  float p = 0;
  for (float s : samples_) p = std::max(p, std::fabs(s));
  return p;
}

float AudioClip::Rms() const {
  if (samples_.empty()) return 0;
  // Summed in double, as a float total would lose small squares over a long clip.
  double sum = 0;
  for (float s : samples_) sum += double(s) * s;
  return float(std::sqrt(sum / double(samples_.size())));
}

std::vector<std::int16_t> AudioClip::ToS16() const {
  std::vector<std::int16_t> out(samples_.size());
  // Scaling by 32767 lets 1.0 fit in 16 bits; a -32768 read by FromS16 comes back as -32767.
  for (std::size_t i = 0; i < samples_.size(); ++i)
    out[i] = std::int16_t(std::lround(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

std::string ClipName(const AudioClipPtr& clip) { return clip ? clip->name() : std::string(); }

}  // namespace eng
