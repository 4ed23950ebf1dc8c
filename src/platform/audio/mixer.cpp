/*
 * Sums the live voices into one interleaved float buffer, reading each clip at a fractional frame
 * position. Add hands out an id, Set and Stop act on the voice with that id, and Mix moves the
 * positions on and marks voices that ran out. A marked voice stays in the list, silent, until
 * TakeFinished removes it. Nothing here locks, so calls from several threads must share a lock
 * held by the caller.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

SoftwareMixer::Voice* SoftwareMixer::Find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}
const SoftwareMixer::Voice* SoftwareMixer::Find(VoiceId id) const {
  return const_cast<SoftwareMixer*>(this)->Find(id);
}

VoiceId SoftwareMixer::Add(const AudioClipPtr& clip, const VoiceParams& p) {
  // An empty clip is refused because Mix reads frame 0 and wraps by the length without checking;
  // ids start at 1, so 0 means no voice.
  if (!clip || clip->frames() == 0) return 0;
  Voice v;
  v.id = next_++;
  v.clip = clip;
  v.params = p;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void SoftwareMixer::Stop(VoiceId id) {
  if (Voice* v = Find(id)) v->done = true;
}

void SoftwareMixer::Set(VoiceId id, const VoiceParams& p) {
  if (Voice* v = Find(id)) v->params = p;
}

bool SoftwareMixer::Playing(VoiceId id) const {
  const Voice* v = Find(id);
  return v && !v->done;
}

double SoftwareMixer::Position(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->pos / double(v->clip->frequency()) : 0;
}

void SoftwareMixer::Mix(float* out, int frames) {
  std::fill(out, out + std::size_t(frames) * std::size_t(channels_), 0.0f);
  for (auto& v : voices_) {
    if (v.done || v.params.paused) continue;
    const AudioClip& c = *v.clip;
    const double length = double(c.frames());
    // Clip frames per output frame: a 22050 Hz clip on a 48000 Hz device at pitch 1 moves about
    // 0.459. A negative pitch counts as 0 and holds the position.
    const double step = double(c.frequency()) / double(rate_) * double(std::max(0.0f, v.params.pitch));
    const float gain = std::clamp(v.params.gain, 0.0f, 1.0f);
    // Stereo pan: the far side fades out, the near side keeps its level.
    const float pan = std::clamp(v.params.pan, -1.0f, 1.0f);
    const float side[2] = {channels_ == 2 ? std::min(1.0f, 1 - pan) : 1.0f,
                           channels_ == 2 ? std::min(1.0f, 1 + pan) : 1.0f};
    for (int f = 0; f < frames; ++f) {
      std::size_t i0 = std::size_t(v.pos);
      std::size_t i1 = i0 + 1;
      // After the last frame a loop blends towards frame 0, while other voices hold the last
      // frame.
      if (i1 >= c.frames()) i1 = v.params.loop ? 0 : i0;
      float frac = float(v.pos - double(i0));
      if (gain > 0)
        for (int ch = 0; ch < channels_; ++ch) {
          float a = c.Sample(i0, ch), b = c.Sample(i1, ch);
          out[std::size_t(f) * std::size_t(channels_) + std::size_t(ch)] +=
              gain * side[std::min(ch, 1)] * (a + (b - a) * frac);
        }
      v.pos += step;
      if (v.pos >= length) {
        if (v.params.loop) {
          // Keeps the overshoot so the loop stays in time: 100.4 in a clip of 100 frames goes on
          // at 0.4.
          v.pos = std::fmod(v.pos, length);
        } else {
          v.done = true;
          break;
        }
      }
    }
  }
  for (std::size_t i = 0; i < std::size_t(frames) * std::size_t(channels_); ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::vector<AudioClipPtr> SoftwareMixer::TakeFinished() {
  std::vector<AudioClipPtr> gone;
  for (auto& v : voices_)
    if (v.done) gone.push_back(std::move(v.clip));
  std::erase_if(voices_, [](const Voice& v) { return v.done; });
  return gone;
}

}  // namespace eng
