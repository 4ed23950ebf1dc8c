#pragma once
// The headless audio backend: plays nothing, runs every voice on the frame clock so that
// playing state ends when the clip would have, and writes down every sound started.
#include <deque>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace eng {

struct AudioPlayRecord {
  std::string sourcePath;  // object path of the AudioSource
  std::string clip;
  bool oneShot = false;
  bool loop = false;
  float gain = 1;  // as started: volume, mute and global volume applied
  float pitch = 1;
  float pan = 0;
  double gameTime = 0;
  double realTime = 0;
  long frame = 0;
};

class RecordingAudioBackend : public AudioBackend {
 public:
  struct VoiceInfo {
    VoiceId id = 0;
    std::string clip;
    std::string sourcePath;
    bool oneShot = false;
    VoiceParams params;
    double position = 0;  // seconds into the clip
  };

  const char* Name() const override { return "recording"; }
  bool RecordsSources() const override { return true; }
  VoiceId Start(const VoiceStart& v) override;
  void Stop(VoiceId id) override;
  void Set(VoiceId id, const VoiceParams& p) override;
  bool Playing(VoiceId id) const override;
  double Position(VoiceId id) const override;
  void Advance(double realDt) override;

  // Every sound started, oldest first (the oldest are dropped past maxRecords).
  const std::deque<AudioPlayRecord>& plays() const { return plays_; }
  std::size_t totalPlays() const { return total_; }
  // Plays of one clip, oldest first.
  std::vector<AudioPlayRecord> PlaysOf(const std::string& clip) const;
  void ClearRecord() { plays_.clear(); }
  // Voices still going, with their current settings.
  std::vector<VoiceInfo> Voices() const;
  const VoiceInfo* Voice(VoiceId id) const;
  std::size_t maxRecords = 4096;

 private:
  struct Running {
    VoiceInfo info;
    double length = 0;
  };
  Running* Find(VoiceId id);
  const Running* Find(VoiceId id) const;

  VoiceId next_ = 1;
  std::vector<Running> voices_;
  std::deque<AudioPlayRecord> plays_;
  std::size_t total_ = 0;
};

}  // namespace eng
