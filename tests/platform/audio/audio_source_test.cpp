/*
 * Plays clips through audio sources into a recording backend, which keeps a list of the plays and
 * the live voices, so that sound can be checked without a device. Source settings such as volume,
 * mute and pitch pass to the voices as frames run, combined with the listener's global volume and
 * pause. Voices run on real time, which here means the time step given to each frame before the
 * time scale is applied.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/core/engine.h"

namespace {

constexpr double kDt = 1.0 / 60;

// A clip of a given length (a steady tone; its content does not matter to the recorder).
eng::AudioClipPtr Clip(const char* name, float seconds) {
  std::vector<float> s(std::size_t(std::lround(seconds * 1000)), 0.5f);
  return std::make_shared<const eng::AudioClip>(name, 1000, 1, std::move(s));
}

// Order matters: audio comes from engine and rec from audio, so each must be declared after the
// one it uses.
struct AudioFixture : ::testing::Test {
  eng::Engine engine;
  eng::AudioSystem& audio = engine.Service<eng::AudioSystem>();
  eng::RecordingAudioBackend* rec = audio.recording();
  eng::GameObject* gun = nullptr;
  eng::AudioSource* src = nullptr;

  void SetUp() override {
    // A fatal failure here keeps the test body from running, so the tests can use rec without
    // checking it again.
    ASSERT_NE(rec, nullptr);
    auto* holder = engine.CreateObject("GunHolder");
    // Made a child of the holder so that the recorded source path has two levels.
    gun = engine.CreateObject("Gun", holder);
    src = gun->AddComponent<eng::AudioSource>();
  }
  void Run(double seconds) {
    long n = std::lround(seconds / kDt);
    for (long i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Gives null unless exactly one voice is live, so a stray second voice shows up as a failure
  // instead of being read by mistake.
  const eng::RecordingAudioBackend::VoiceInfo* OnlyVoice() {
    auto v = rec->Voices();
    return v.size() == 1 ? rec->Voice(v[0].id) : nullptr;
  }
};

TEST_F(AudioFixture, OneShotIsRecordedAndPlaysForTheClipsLength) {
  Run(0.5);
  src->PlayOneShot(Clip("gun_shot", 0.3f), 0.8f);
  ASSERT_EQ(rec->plays().size(), 1u);
  const eng::AudioPlayRecord& p = rec->plays().back();
  EXPECT_EQ(p.sourcePath, "GunHolder/Gun");
  EXPECT_EQ(p.clip, "gun_shot");
  EXPECT_TRUE(p.oneShot);
  EXPECT_FALSE(p.loop);
  EXPECT_FLOAT_EQ(p.gain, 0.8f);
  EXPECT_NEAR(p.gameTime, 0.5, 1e-9);
  EXPECT_EQ(p.frame, 30);

  // Sound runs on real time: the paused game does not hold it.
  engine.time().timeScale = 0;
  EXPECT_TRUE(src->isPlaying());
  // 0.25 s is within the 0.3 s clip and the next 0.1 s goes past its end, all with game time
  // stopped.
  Run(0.25);
  EXPECT_TRUE(src->isPlaying());
  Run(0.1);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(audio.voiceCount(), 0u);
}

TEST_F(AudioFixture, PlayRestartsTheClipAndPitchAndLoopSetItsLength) {
  src->clip = Clip("music", 1.0f);
  src->Play();
  Run(0.5);
  EXPECT_NEAR(src->time(), 0.5, 1e-6);
  src->Play();  // from its beginning again
  // Both starts are recorded but one voice remains: the second Play takes the place of the first
  // and does not overlap it.
  EXPECT_EQ(rec->totalPlays(), 2u);
  EXPECT_EQ(audio.voiceCount(), 1u);
  EXPECT_NEAR(src->time(), 0, 1e-9);

  // Changed while the voice plays. At double pitch the 1 s clip needs 0.5 s, so it is over after
  // the next 30 frames.
  src->pitch = 2;
  Run(0.5);
  EXPECT_FALSE(src->isPlaying());

  src->loop = true;
  src->pitch = 1;
  src->Play();
  Run(2.25);
  EXPECT_TRUE(src->isPlaying());
  // 2.25 s into a looping 1 s clip is two full passes and 0.25 s; the time restarts with each
  // pass.
  EXPECT_NEAR(src->time(), 0.25, 1e-3);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioFixture, MuteAndGlobalVolumeScaleEveryVoice) {
  src->clip = Clip("music", 5);
  src->volume = 0.5f;
  src->mute = true;
  src->Play();
  EXPECT_FLOAT_EQ(rec->plays().back().gain, 0);
  EXPECT_TRUE(src->isPlaying());  // muted, but playing and keeping time

  src->mute = false;
  eng::AudioListener::SetVolume(0.5f);
  // Voices already playing take up the new settings when a frame runs. The gain is then source
  // volume times global volume, 0.5 x 0.5 = 0.25.
  engine.Frame(kDt);
  ASSERT_NE(OnlyVoice(), nullptr);
  EXPECT_FLOAT_EQ(OnlyVoice()->params.gain, 0.25f);

  src->PlayOneShot(Clip("click", 1), 0.5f);
  // A one-shot has a third factor of its own: 0.5 x 0.5 x 0.5 = 0.125.
  EXPECT_FLOAT_EQ(rec->plays().back().gain, 0.125f);
  eng::AudioListener::SetVolume(0);
  engine.Frame(kDt);
  for (auto& v : rec->Voices()) EXPECT_FLOAT_EQ(v.params.gain, 0);
  EXPECT_FLOAT_EQ(eng::AudioListener::volume(), 0);
}

TEST_F(AudioFixture, PausesHoldTheVoiceWhereItIs) {
  src->clip = Clip("music", 1);
  src->Play();
  Run(0.25);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  Run(1);
  src->UnPause();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.25, 1e-6);

  // The global pause holds the voice just as the source's own pause does, with its position kept
  // at 0.25 s.
  eng::AudioListener::SetPause(true);
  Run(1);
  EXPECT_NEAR(src->time(), 0.25, 1e-6);
  eng::AudioListener::SetPause(false);
  // 0.25 s + 0.8 s passes the end of the 1 s clip. Had either pause let time run on, the checks on
  // the position above would have failed.
  Run(0.8);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioFixture, StopEndsOneShotsToo) {
  src->clip = Clip("bullet_fly", 2);
  src->Play();
  src->PlayOneShot(Clip("bullet_fly_extra", 2));
  EXPECT_EQ(audio.voiceCount(), 2u);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(audio.voiceCount(), 0u);
  EXPECT_TRUE(rec->Voices().empty());
}

// The briefing switches its typing sound on and off by enabling its source.
TEST_F(AudioFixture, EnablingPlaysOnAwakeAndHidingStops) {
  auto* typer = engine.CreateObject("TypeWriter");
  typer->SetActive(false);
  auto* typing = typer->AddComponent<eng::AudioSource>();
  typing->clip = Clip("typing", 1);
  typing->loop = true;
  // Both the object and the component must be on for the sound to start, so showing the object
  // alone leaves it silent.
  typing->SetEnabled(false);
  typer->SetActive(true);
  EXPECT_FALSE(typing->isPlaying());
  typing->SetEnabled(true);
  EXPECT_TRUE(typing->isPlaying());
  Run(3);
  EXPECT_TRUE(typing->isPlaying());
  typing->SetEnabled(false);
  EXPECT_FALSE(typing->isPlaying());
  // Three passes of the loop are one play: the recorder counts starts, not repeats.
  EXPECT_EQ(rec->PlaysOf("typing").size(), 1u);

  // A hidden source cannot be played.
  typer->SetActive(false);
  typing->Play();
  typing->PlayOneShot(Clip("click", 1));
  EXPECT_FALSE(typing->isPlaying());
  // Refused calls are not recorded either, so the count is still the one start from before.
  EXPECT_EQ(rec->totalPlays(), 1u);
}

TEST_F(AudioFixture, DestroyedSourceFallsSilent) {
  src->clip = Clip("jeep_engine", 2);
  src->loop = true;
  src->Play();
  // The clip loops, so only the loss of its source can end the voice. Destruction happens at the
  // end of the frame, and src must not be used after it.
  engine.Destroy(gun);
  engine.Frame(kDt);
  EXPECT_EQ(audio.voiceCount(), 0u);
  EXPECT_TRUE(rec->Voices().empty());
}

}  // namespace
