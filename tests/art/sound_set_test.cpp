/*
 * Checks the game's generated sounds as the sound bank hands them out, after the art registration
 * has filled it. The tests look clips up by name and measure the raw samples: length and loudness,
 * the delay before an echo, the join of a loop and the ends of a one-shot. The last test needs no
 * bank: it builds a clip straight from 16-bit data and converts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "art/art.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/errors.h"

namespace {

class SoundSet : public ::testing::Test {
 protected:
  // Runs before each test, so registering again in the same process must not add names twice: the
  // count below has to stay equal to the table.
  void SetUp() override { art::RegisterArt(); }
};

// Every sound the game uses exists, has the length it was designed with and is audible.
TEST_F(SoundSet, GeneratedClipsAreAudibleWithTheirLengths) {
  struct Case {
    const char* name;
    float length;
  } cases[] = {{"gun_shot", 0.7f},    {"sniper_shot", 1.2f}, {"reload", 0.9f},   {"bullet_fly", 1.0f},
               {"bullet_hit", 0.35f}, {"bite", 0.6f},        {"roar", 2.2f},     {"growl", 1.4f},
               {"die", 1.8f},         {"footstep", 0.3f},    {"jeep_engine", 2}, {"click", 0.06f},
               {"coin_count", 1.0f},  {"typing", 1.0f},      {"star", 0.5f},     {"reward", 1.0f},
               {"music_loop", 8.0f},  {"echo_open", 1.6f},   {"echo_forest", 1.0f}, {"echo_snow", 1.8f},
               {"kill_confirm", 0.45f}, {"dry_click", 0.09f}, {"reload_done", 0.22f}};
  // Ties the table to the bank both ways: a new clip without a row fails here, and a row without a
  // clip fails in the loop.
  EXPECT_EQ(eng::SoundBank::Names().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::AudioClipPtr clip = eng::SoundBank::Get(c.name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->frequency(), eng::SoundBank::kRate);
    EXPECT_EQ(clip->channels(), 1);
    // One sample of slack, since a clip holds a whole number of samples.
    EXPECT_NEAR(clip->length(), c.length, 1.0f / eng::SoundBank::kRate);
    EXPECT_GT(clip->Rms(), 0.02f);
    EXPECT_LE(clip->Peak(), 1.0f);
    EXPECT_GT(clip->Peak(), 0.3f);
    for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s));
  }
}

// An echo is silent while the shot itself sounds and comes back later in open ground than
// among trees.
TEST_F(SoundSet, EchoesReturnAfterTheShotByKindOfPlace) {
  auto firstSound = [](const char* name) {
    const auto& s = eng::SoundBank::Get(name)->samples();
    // The index converts straight to seconds because the clips are mono.
    for (std::size_t i = 0; i < s.size(); ++i)
      if (std::fabs(s[i]) > 0.01f) return float(i) / float(eng::SoundBank::kRate);
    return 1e9f;
  };
  float forest = firstSound("echo_forest"), open = firstSound("echo_open"), snow = firstSound("echo_snow");
  EXPECT_GT(forest, 0.05f);
  EXPECT_GT(open, forest + 0.2f);
  EXPECT_GT(snow, forest + 0.1f);
}

TEST_F(SoundSet, LoopsHaveNoSeamAndOneShotsEndQuietly) {
  // Largest jump between neighbouring samples, the yardstick for the jump at the loop point.
  auto maxStep = [](const std::vector<float>& s) {
    float m = 0;
    for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::fabs(s[i] - s[i - 1]));
    return m;
  };
  for (const char* name : {"music_loop", "jeep_engine", "typing", "coin_count"}) {
    SCOPED_TRACE(name);
    const auto& s = eng::SoundBank::Get(name)->samples();
    // Wrapping from the last sample to the first is no bigger a step than the sound makes itself.
    EXPECT_LE(std::fabs(s.front() - s.back()), maxStep(s) * 1.01f);
  }
  for (const char* name : {"gun_shot", "reload", "roar", "click"}) {
    SCOPED_TRACE(name);
    const auto& s = eng::SoundBank::Get(name)->samples();
    // Starting or stopping far from zero would be heard as a click.
    EXPECT_LT(std::fabs(s.front()), 0.05f);
    EXPECT_LT(std::fabs(s.back()), 0.05f);
  }
}

TEST_F(SoundSet, ClipsAreSharedAndUnknownNamesFail) {
  EXPECT_EQ(eng::SoundBank::Get("click"), eng::SoundBank::Get("click"));
  EXPECT_EQ(eng::SoundBank::Find("banjo"), nullptr);
  EXPECT_THROW(eng::SoundBank::Get("banjo"), eng::MissingReference);
}

TEST(AudioClip, S16RoundTrip) {
  std::int16_t pcm[] = {0, 16384, -16384, 32767, -32768, 100};
  auto clip = eng::AudioClip::FromS16("pcm", 8000, 2, pcm, std::size(pcm));
  EXPECT_EQ(clip->frames(), 3u);
  EXPECT_FLOAT_EQ(clip->length(), 3.0f / 8000);
  // Samples are interleaved: frame 0, channel 1 is pcm[1], and 16384 / 32768 = 0.5.
  EXPECT_FLOAT_EQ(clip->Sample(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(clip->Sample(1, 0), -0.5f);
  auto back = clip->ToS16();
  for (std::size_t i = 0; i < std::size(pcm); ++i) EXPECT_NEAR(back[i], pcm[i], 1);
}

}  // namespace
