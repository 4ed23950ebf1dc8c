#pragma once
// A sound held in memory: interleaved float samples in [-1, 1] at a sample rate.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
 public:
  AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
  // From signed 16-bit samples (interleaved).
  static std::shared_ptr<AudioClip> FromS16(std::string name, int frequency, int channels,
                                            const std::int16_t* data, std::size_t count);

  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Samples per channel.
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / std::size_t(channels_) : 0; }
  // Seconds at pitch 1.
  float length() const { return frequency_ > 0 ? float(frames()) / float(frequency_) : 0; }
  const std::vector<float>& samples() const { return samples_; }
  // Sample of one channel at a frame (channel wraps onto mono clips).
  float Sample(std::size_t frame, int channel) const {
    int c = channels_ == 1 ? 0 : channel % channels_;
    return samples_[frame * std::size_t(channels_) + std::size_t(c)];
  }

  float Peak() const;
  float Rms() const;
  std::vector<std::int16_t> ToS16() const;

 private:
  std::string name_;
  int frequency_;
  int channels_;
  std::vector<float> samples_;
};

// Clips are shared between every source that plays them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// The clip's name, or "" for none (for field listings and logs).
std::string ClipName(const AudioClipPtr& clip);

}  // namespace eng
