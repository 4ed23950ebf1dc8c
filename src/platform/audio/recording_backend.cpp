/*
 * Keeps two things apart: a bounded log of the sounds started and a list of the voices still
 * running. Start adds to both, Advance moves voices on and drops those at their end, and Stop
 * drops one early. A voice counts as playing exactly while it is in the list. Positions change
 * only in Advance, so playing state stands still between frames.
 */
#include "platform/audio/recording_backend.h"

#include <algorithm>
#include <cmath>

namespace eng {

RecordingAudioBackend::Running* RecordingAudioBackend::Find(VoiceId id) {
  for (auto& r : voices_)
    if (r.info.id == id) return &r;
  return nullptr;
}
const RecordingAudioBackend::Running* RecordingAudioBackend::Find(VoiceId id) const {
  return const_cast<RecordingAudioBackend*>(this)->Find(id);
}

VoiceId RecordingAudioBackend::Start(const VoiceStart& v) {
  if (!v.clip) return 0;
  AudioPlayRecord rec;
  rec.sourcePath = v.sourcePath;
  rec.clip = v.clip->name();
  rec.oneShot = v.oneShot;
  rec.loop = v.params.loop;
  rec.gain = v.params.gain;
  rec.pitch = v.params.pitch;
  rec.pan = v.params.pan;
  rec.gameTime = v.gameTime;
  rec.realTime = v.realTime;
  rec.frame = v.frame;
  plays_.push_back(std::move(rec));
  // Counts plays that the trimming below drops, and ClearRecord leaves it as it is.
  ++total_;
  while (plays_.size() > maxRecords) plays_.pop_front();

  // A clip without length is logged and counted but gets no voice, so the caller receives 0 as for
  // a null clip.
  if (v.clip->length() <= 0) return 0;
  Running r;
  r.info.id = next_++;
  r.info.clip = v.clip->name();
  r.info.sourcePath = v.sourcePath;
  r.info.oneShot = v.oneShot;
  r.info.params = v.params;
  r.length = v.clip->length();
  voices_.push_back(std::move(r));
  return voices_.back().info.id;
}

void RecordingAudioBackend::Stop(VoiceId id) {
  std::erase_if(voices_, [id](const Running& r) { return r.info.id == id; });
}

void RecordingAudioBackend::Set(VoiceId id, const VoiceParams& p) {
  if (Running* r = Find(id)) r->info.params = p;
}

bool RecordingAudioBackend::Playing(VoiceId id) const { return Find(id) != nullptr; }

double RecordingAudioBackend::Position(VoiceId id) const {
  const Running* r = Find(id);
  return r ? r->info.position : 0;
}

void RecordingAudioBackend::Advance(double realDt) {
  for (auto& r : voices_) {
    if (r.info.params.paused) continue;
    // Position is in clip seconds: 0.5 s of real time at pitch 2 adds 1. A negative pitch adds
    // nothing.
    r.info.position += realDt * std::max(0.0f, r.info.params.pitch);
  }
  // Frame times do not add up exactly; a clip is over when less than a sample is left.
  constexpr double kSlack = 1e-7;
  std::erase_if(voices_, [](Running& r) {
    if (r.info.position < r.length - kSlack) return false;
    if (!r.info.params.loop) return true;
    // Carries the overshoot into the next round: 1.25 in a clip of 1 s becomes 0.25.
    r.info.position = std::fmod(r.info.position, r.length);
    return false;
  });
}

std::vector<AudioPlayRecord> RecordingAudioBackend::PlaysOf(const std::string& clip) const {
  std::vector<AudioPlayRecord> out;
  for (auto& p : plays_)
    if (p.clip == clip) out.push_back(p);
  return out;
}

std::vector<RecordingAudioBackend::VoiceInfo> RecordingAudioBackend::Voices() const {
  std::vector<VoiceInfo> out;
  for (auto& r : voices_) out.push_back(r.info);
  return out;
}

// The pointer leads into the voice list, so use it before the next Start, Stop or Advance, which
// may move or remove the entry.
const RecordingAudioBackend::VoiceInfo* RecordingAudioBackend::Voice(VoiceId id) const {
  const Running* r = Find(id);
  return r ? &r->info : nullptr;
}

}  // namespace eng
