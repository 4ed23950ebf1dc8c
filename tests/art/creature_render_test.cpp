// The game's creatures drawn by the renderer: a creature under Chinese text, and a posed clip.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "art/art_fixture.h"
#include "platform/render/render_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual/light.h"

namespace {

using eng::Vec3;
using eng::Vec4;
using render_test::kClear;
using render_test::kH;
using render_test::kW;
using render_test::RenderTest;

TEST_F(RenderTest, FrameShowsChineseTextAndACreature) {
  MakeCamera({0, 3, -14}, {0, 2.5f, 0});
  engine.CreateObject("Sun")->AddComponent<eng::Light>()->transform().SetLocalEulerAngles({50, -30, 0});
  auto* rex = Model("Tyrannosaurus_Rex", {0, 0, 0});
  // Creatures are longest along Z, the direction in which the camera stands off. A quarter turn
  // lays that length across the frame, which gives the pixel counts below more to find.
  rex->gameObject()->transform().SetLocalEulerAngles({0, 90, 0});
  auto* canvasObj = engine.CreateObject("Canvas");
  canvasObj->AddComponent<eng::Canvas>();
  auto* textObj = engine.CreateObject("Briefing", canvasObj);
  eng::RectOf(textObj).Place({0.5f, 1}, {0, -10}, {1800, 140});
  auto* text = textObj->AddComponent<eng::Text>();
  text->text = "在一定时间内追捕3只霸王龙。";
  text->fontSize = 90;
  text->alignment = eng::TextAnchor::UpperCenter;
  text->color = {1, 1, 0, 1};
  Draw();
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);
  Vec3 clear(kClear);
  // The text band across the top, the creature in the middle, the clear colour elsewhere.
  int textInk = Count(0, 0, w, h / 6, [](Vec3 c) { return c.r > 0.7f && c.g > 0.7f && c.b < 0.3f; });
  EXPECT_GT(textInk, 150) << "yellow glyphs";
  // This is the middle half of the frame in both directions, clear of the text band, so yellow
  // glyphs cannot add to the count.
  EXPECT_GT(Differ(w / 4, h / 4, 3 * w / 4, 3 * h / 4, clear), 2000) << "the creature";
  EXPECT_TRUE(Near(At(3, h - 3), clear));
  EXPECT_TRUE(Near(At(w - 3, h / 2), clear));
  // Every glyph shows: the text spans most of the band's width.
  int left = w, right = 0;
  // left starts at w and right at 0, so a frame without yellow pixels gives a span of -w and fails
  // the check instead of passing by chance.
  for (int y = 0; y < h / 6; ++y)
    for (int x = 0; x < w; ++x)
      if (At(x, y).r > 0.7f && At(x, y).b < 0.3f) left = std::min(left, x), right = std::max(right, x);
  EXPECT_GT(right - left, w / 2);

  std::string path = ::testing::TempDir() + "render_test_frame.png";
  ASSERT_TRUE(window->Screenshot(path));
  std::ifstream f(path, std::ios::binary);
  char sig[8] = {};
  f.read(sig, 8);
  // A PNG file starts with a non-text byte followed by the letters PNG, so the comparison skips
  // the first of the eight bytes.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  f.seekg(0, std::ios::end);
  EXPECT_GT(f.tellg(), 1000);
  std::remove(path.c_str());
}

TEST_F(RenderTest, PosedCreaturesDrawTheirClip) {
  MakeCamera({0, 2, -12}, {0, 2, 0});
  auto* r = Model("Stegosaurus", {0, 0, 0});
  r->gameObject()->transform().SetLocalEulerAngles({0, 90, 0});
  r->clip = "idle";
  Draw();
  Vec3 clear(kClear);
  // Only the upper half is counted, since that is the part a standing body fills and a fallen one
  // leaves.
  int standing = Differ(0, 0, w, h / 2, clear);
  r->clip = "die";
  // The die clip runs once and holds from time 1, so this is its final pose.
  r->clipTime = 1;
  Draw();
  int lying = Differ(0, 0, w, h / 2, clear);
  EXPECT_LT(lying, standing / 2) << "a dead creature lies low";
  // The lower half must still show the creature; otherwise a model that was not drawn at all would
  // pass the check above.
  EXPECT_GT(Differ(0, h / 2, w, h, clear), 1000);
}

}  // namespace
