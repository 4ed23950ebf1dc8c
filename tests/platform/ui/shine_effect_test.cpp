// The sweeping highlight: clipped to its element, crossing it once a pass on real time, looping
// with a pause between passes, or stopping after one.
#include "platform/ui/shine_effect.h"

#include "ui_fixture.h"

namespace {

struct ShineTest : ui_test::UiTest {
  void Frames(int n) {
    for (int k = 0; k < n; ++k) engine.Frame(0.1);
  }
};

TEST_F(ShineTest, CrossesOncePerPassOnRealTimeAndLoops) {
  auto* tile = Panel("tile", canvas, {0.5f, 0.5f}, {0, 0}, {200, 300});
  auto* shine = tile->AddComponent<eng::ShineEffect>();
  engine.time().timeScale = 0;  // a paused game still shines
  shine->Play(true);
  EXPECT_NE(tile->GetComponent<eng::Mask>(), nullptr);
  EXPECT_NEAR(shine->position(), -0.25f, 1e-5);  // the band starts beyond the left edge
  Frames(5);
  EXPECT_NEAR(shine->position(), 0.5f, 1e-4);  // half a pass: the middle
  Frames(4);
  EXPECT_NEAR(shine->position(), 1.1f, 1e-4);  // leaving past the right edge
  Frames(3);
  EXPECT_LT(shine->position(), 0);  // between passes
  Frames(4);
  EXPECT_TRUE(shine->playing());
  EXPECT_NEAR(shine->position(), -0.25f + 0.1f * 1.5f, 1e-4);  // the next pass under way
}

TEST_F(ShineTest, OnePassThenStops) {
  auto* tile = Panel("tile", canvas, {0.5f, 0.5f}, {0, 0}, {200, 300});
  auto* shine = tile->AddComponent<eng::ShineEffect>();
  shine->Play(false);
  Frames(16);
  EXPECT_FALSE(shine->playing());
  EXPECT_FALSE(tile->transform().Find("Shine")->gameObject()->activeSelf());
}

}  // namespace
