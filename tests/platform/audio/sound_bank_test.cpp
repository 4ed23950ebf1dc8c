/*
 * Checks a registry of generated sound clips: makers are registered by name, run on first request,
 * and their clip is kept until the name is registered again. The bank is reached through static
 * calls, so the two tests use different clip names to stay independent of each other.
 */
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"

namespace {

// A registered maker runs once, on first use; its clip is shared; unknown names fail.
TEST(SoundBank, MakesARegisteredClipOnceAndSharesIt) {
  int made = 0;
  eng::SoundBank::Register("test_tone", [&] {
    ++made;
    return std::vector<float>(eng::SoundBank::kRate / 10, 0.5f);
  });
  EXPECT_EQ(made, 0);
  eng::AudioClipPtr clip = eng::SoundBank::Get("test_tone");
  EXPECT_EQ(eng::SoundBank::Get("test_tone"), clip);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(clip->frequency(), eng::SoundBank::kRate);
  // kRate / 10 samples at kRate per second last about 0.1 s; the tolerance of one sample period
  // allows for the integer division.
  EXPECT_NEAR(clip->length(), 0.1f, 1.0f / eng::SoundBank::kRate);
  EXPECT_EQ(eng::SoundBank::Find("banjo"), nullptr);
  EXPECT_THROW(eng::SoundBank::Get("banjo"), eng::MissingReference);
}

TEST(SoundBank, ReRegisteringANameReplacesItsClipAndKeepsOneName) {
  eng::SoundBank::Register("test_swap", [] { return std::vector<float>(10, 0.1f); });
  auto first = eng::SoundBank::Get("test_swap");
  eng::SoundBank::Register("test_swap", [] { return std::vector<float>(20, 0.1f); });
  EXPECT_NE(eng::SoundBank::Get("test_swap"), first);
  EXPECT_EQ(eng::SoundBank::Get("test_swap")->samples().size(), 20u);
  int count = 0;
  for (auto& n : eng::SoundBank::Names()) count += n == "test_swap";
  EXPECT_EQ(count, 1);
}

}  // namespace
