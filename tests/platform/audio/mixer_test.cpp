/*
 * Checks sound output at two levels. The mixer tests call Mix by hand on a rising ramp, so an
 * output sample tells which clip position was read and with what gain. The backend tests go
 * through SDL, choosing its driver by an environment variable that has to be set before the device
 * is opened. One plays a clip to its end in real time; the other shows playback being counted by
 * the recorder when no device opens.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_backend.h"
#include "platform/audio/sdl_backend.h"
#include "platform/core/engine.h"

namespace {

// Sample i is i / frames, so in Ramp(10) clip frame 5 holds 0.5 and an expected level can be read
// back as a position.
eng::AudioClipPtr Ramp(int frames, int rate = 100) {
  std::vector<float> s(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) s[std::size_t(i)] = float(i) / float(frames);
  return std::make_shared<const eng::AudioClip>("ramp", rate, 1, std::move(s));
}

TEST(SoftwareMixer, ResamplesAppliesGainAndEndsVoices) {
  eng::SoftwareMixer mixer(200, 2);  // twice the clip's rate
  eng::VoiceParams p;
  p.gain = 0.5f;
  eng::VoiceId id = mixer.Add(Ramp(10), p);
  // Mix counts frames, not floats: a stereo buffer needs two floats per frame, left at 2 * f and
  // right at 2 * f + 1. Thirty frames outlast the 20 the voice needs.
  std::vector<float> out(2 * 30);
  mixer.Mix(out.data(), 30);
  // A mono clip reaches both channels; each clip frame spans two device frames.
  EXPECT_FLOAT_EQ(out[2 * 4], 0.5f * 0.2f);
  EXPECT_FLOAT_EQ(out[2 * 4 + 1], 0.5f * 0.2f);
  EXPECT_FLOAT_EQ(out[2 * 5], 0.5f * 0.25f);  // halfway between samples 2 and 3
  EXPECT_FALSE(mixer.Playing(id));            // 10 frames at half speed: over after 20
  EXPECT_FLOAT_EQ(out[2 * 25], 0);

  p.gain = 1;
  p.pitch = 2;  // now one clip frame per device frame
  id = mixer.Add(Ramp(10), p);
  mixer.Mix(out.data(), 9);
  EXPECT_TRUE(mixer.Playing(id));
  // Position is in seconds of the clip: 9 frames at 100 per second give 0.09.
  EXPECT_NEAR(mixer.Position(id), 0.09, 1e-9);
  mixer.Mix(out.data(), 2);
  EXPECT_FALSE(mixer.Playing(id));
  // The first voice ended long before but was not collected, so both ended voices are handed over
  // here.
  EXPECT_EQ(mixer.TakeFinished().size(), 2u);
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

// A panned voice fades on the far side and keeps its level on the near side; a mono device
// ignores the pan.
TEST(SoftwareMixer, PanFadesTheFarSide) {
  struct Case {
    float pan;
    float left, right;
  };
  // Frame 5 of the ramp is 0.5 and the rates match, so pan 0.5 gives 0.25 left and 0.5 right. A
  // pan of -3 acts as -1.
  for (Case c : {Case{0, 1, 1}, Case{1, 0, 1}, Case{-1, 1, 0}, Case{0.5f, 0.5f, 1}, Case{-3, 1, 0}}) {
    eng::SoftwareMixer mixer(100, 2);
    eng::VoiceParams p;
    p.pan = c.pan;
    mixer.Add(Ramp(10), p);
    std::vector<float> out(2 * 6);
    mixer.Mix(out.data(), 6);
    EXPECT_FLOAT_EQ(out[2 * 5], 0.5f * c.left) << c.pan;
    EXPECT_FLOAT_EQ(out[2 * 5 + 1], 0.5f * c.right) << c.pan;
  }
  eng::SoftwareMixer mono(100, 1);
  eng::VoiceParams p;
  p.pan = 1;
  mono.Add(Ramp(10), p);
  std::vector<float> out(6);
  mono.Mix(out.data(), 6);
  EXPECT_FLOAT_EQ(out[5], 0.5f);
}

TEST(SoftwareMixer, LoopsPausesMutesAndClips) {
  eng::SoftwareMixer mixer(100, 1);
  eng::VoiceParams p;
  p.loop = true;
  eng::VoiceId loop = mixer.Add(Ramp(10), p);
  std::vector<float> out(25);
  mixer.Mix(out.data(), 25);
  EXPECT_TRUE(mixer.Playing(loop));
  // The loop wraps after 10 frames, so output frame 13 reads clip frame 3.
  EXPECT_FLOAT_EQ(out[13], 0.3f);

  p.paused = true;
  mixer.Set(loop, p);
  mixer.Mix(out.data(), 25);
  EXPECT_FLOAT_EQ(out[0], 0);
  // 25 frames left the loop at frame 5, or 0.05 s; the paused mix must not move it.
  EXPECT_NEAR(mixer.Position(loop), 0.05, 1e-9);

  p.paused = false;
  p.gain = 0;  // muted: silent, still moving on
  mixer.Set(loop, p);
  mixer.Mix(out.data(), 3);
  EXPECT_FLOAT_EQ(out[1], 0);
  EXPECT_NEAR(mixer.Position(loop), 0.08, 1e-9);

  // Loud voices together are clipped, not wrapped.
  std::vector<float> loud(50, 0.9f);
  auto clip = std::make_shared<const eng::AudioClip>("loud", 100, 1, loud);
  eng::VoiceParams full;
  mixer.Add(clip, full);
  mixer.Add(clip, full);
  mixer.Mix(out.data(), 5);
  // Two voices at 0.9 add up to 1.8, held to 1.0. The muted loop is still playing but adds
  // nothing.
  EXPECT_FLOAT_EQ(out[2], 1.0f);
}

// Environment for one test, put back afterwards.
struct ScopedEnv {
  std::string name;
  std::string old;
  bool had;
  ScopedEnv(const char* n, const char* value) : name(n) {
    const char* o = std::getenv(n);
    had = o != nullptr;
    // The old value is copied first, because setenv may invalidate the pointer getenv returned.
    if (had) old = o;
    setenv(n, value, 1);
  }
  ~ScopedEnv() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

TEST(SdlAudioBackend, PlaysThroughTheDeviceInRealTime) {
  // Declared before the device, so it is destroyed after it and the driver name stays in place
  // until the device has closed.
  ScopedEnv env("SDL_AUDIODRIVER", "dummy");
  std::string why;
  auto dev = eng::SdlAudioBackend::Open(&why);
  ASSERT_TRUE(dev) << why;
  EXPECT_EQ(dev->driver(), "dummy");
  eng::VoiceStart start;
  std::vector<float> tone(2205, 0.25f);  // 0.1 s
  start.clip = std::make_shared<const eng::AudioClip>("tone", 22050, 1, tone);
  eng::VoiceId id = dev->Start(start);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(dev->Playing(id));
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // The device consumes the clip on its own clock, so the test polls; the three-second limit keeps
  // a stalled device from hanging it.
  while (dev->Playing(id) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(dev->Playing(id));
  dev->Advance(0);
}

TEST(SdlAudioBackend, WithoutADeviceTheGameRunsSilentlyOnTheRecorder) {
  ScopedEnv env("SDL_AUDIODRIVER", "no_such_driver");
  eng::Engine engine;
  auto& audio = engine.Service<eng::AudioSystem>();
  // A failed open returns false and leaves the recorder in place, so Play still works and is
  // counted.
  EXPECT_FALSE(audio.UseSdlBackend());
  ASSERT_NE(audio.recording(), nullptr);
  auto* src = engine.CreateObject("Music")->AddComponent<eng::AudioSource>();
  src->clip = std::make_shared<const eng::AudioClip>("music_loop", 100, 1, std::vector<float>(100, 0.1f));
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(audio.recording()->totalPlays(), 1u);
}

}  // namespace
