// Glyphs for every character of the game's texts, and text layout. No GL context needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/render/glyph_atlas.h"
#include "platform/render/text_layout.h"
#include "platform/visual/utf8.h"

namespace {

using eng::GlyphAtlas;

struct AtlasTest : ::testing::Test {
  void SetUp() override {
    if (!atlas.ok()) GTEST_SKIP() << "font " << GlyphAtlas::DefaultFontPath() << " is not installed";
  }
  GlyphAtlas atlas;
};

// Texts the game shows: briefings, rewards, the timed reward's countdown, English labels.
const char* kGameTexts[] = {
    "在一定时间内追捕3只霸王龙。",
    "下次免费奖励: 1:05:09",
    "在规定的时间内猎杀两只迅猛龙、棘龙，防止自己受到动物攻击。",
    "阻止三角龙逃离指定区域以完成关卡。",
    "为了生存，猎捕四只狼和一只棕熊！",
    "拯救雄鹿，猎杀老虎和狮子。",
    "翼龙、腕龙、剑龙、甲龙、异齿龙、副栉龙、双棘龙、细颚龙、野牛",
    "LEVEL COMPLETE  Coins +1,240  (x2?)",
};

TEST_F(AtlasTest, CoversEveryCharacterOfTheGamesTexts) {
  for (const char* t : kGameTexts) {
    for (char32_t c : eng::DecodeUtf8(t)) {
      if (c == ' ') continue;
      SCOPED_TRACE(std::string(eng::EncodeUtf8(c)));
      EXPECT_TRUE(atlas.HasCharacter(c));
      const eng::Glyph& g = atlas.Get(c, 32);
      EXPECT_TRUE(g.valid);
      EXPECT_GT(g.width, 0);
      EXPECT_GT(g.height, 0);
      EXPECT_GT(g.advance, 0);
      // The bitmap has ink.
      const auto& px = atlas.pagePixels(g.page);
      int ink = 0;
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) ink += px[std::size_t(g.y + y) * atlas.pageSize() + g.x + x] > 128;
      EXPECT_GT(ink, 2);
    }
  }
  // Chinese glyphs are square-ish and wider than Latin ones.
  EXPECT_GT(atlas.Get(U'霸', 32).advance, atlas.Get(U'i', 32).advance * 1.5f);
}

TEST_F(AtlasTest, GlyphsAreAddedOnceAndPacked) {
  const eng::Glyph* first = &atlas.Get(U'龙', 24);
  std::size_t n = atlas.glyphCount();
  EXPECT_EQ(&atlas.Get(U'龙', 24), first);
  EXPECT_EQ(atlas.glyphCount(), n);
  EXPECT_NE(&atlas.Get(U'龙', 48), first) << "each raster size has its own glyph";
  EXPECT_TRUE(atlas.pageDirty(first->page));
  atlas.MarkClean(first->page);
  EXPECT_FALSE(atlas.pageDirty(first->page));
  atlas.Get(U'虎', 24);
  EXPECT_TRUE(atlas.pageDirty(0));
  EXPECT_EQ(GlyphAtlas::RasterSize(13), 14);
  EXPECT_EQ(GlyphAtlas::RasterSize(300), 128);
}

TEST(GlyphAtlasPages, SpillsOntoNewPagesWithoutOverlap) {
  GlyphAtlas small(GlyphAtlas::DefaultFontPath(), 0, 128);
  if (!small.ok()) GTEST_SKIP() << "font missing";
  std::vector<const eng::Glyph*> glyphs;
  for (char32_t c : eng::DecodeUtf8("在一定时间内追捕只霸王龙下次免费奖励猎杀两迅猛棘防止自己受到动物攻击"))
    glyphs.push_back(&small.Get(c, 40));
  EXPECT_GT(small.pageCount(), 1);
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
      const auto *a = glyphs[i], *b = glyphs[j];
      if (a->page != b->page) continue;
      bool apart = a->x + a->width <= b->x || b->x + b->width <= a->x || a->y + a->height <= b->y ||
                   b->y + b->height <= a->y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  // A glyph larger than a page keeps its advance but has no bitmap.
  GlyphAtlas tiny(GlyphAtlas::DefaultFontPath(), 0, 16);
  const auto& g = tiny.Get(U'龙', 64);
  EXPECT_EQ(g.width, 0);
  EXPECT_GT(g.advance, 30);
}

TEST(GlyphAtlasPages, AMissingFontFailsQuietly) {
  GlyphAtlas none("/no/such/font.ttf");
  EXPECT_FALSE(none.ok());
  EXPECT_FALSE(none.HasCharacter('a'));
  EXPECT_EQ(none.Get('a', 20).width, 0);
  eng::TextLayoutOptions o;
  EXPECT_TRUE(eng::LayoutText(none, U"abc", o).glyphs.empty());
}

struct LayoutTest : AtlasTest {
  eng::TextLayout Lay(std::u32string_view t, float w, float h = 0, bool wrap = true) {
    eng::TextLayoutOptions o;
    o.fontSize = 20;
    o.boxWidth = w;
    o.boxHeight = h;
    o.wrap = wrap;
    return eng::LayoutText(atlas, t, o);
  }
};

TEST_F(LayoutTest, ChineseWrapsBetweenCharactersButNotBeforePunctuation) {
  auto one = Lay(U"在一定时间内追捕3只霸王龙。", 0);
  EXPECT_EQ(one.lines, 1);
  float full = one.width;
  auto wrapped = Lay(U"在一定时间内追捕3只霸王龙。", full * 0.55f);
  EXPECT_EQ(wrapped.lines, 2);
  EXPECT_LE(wrapped.width, full * 0.55f + 0.01f);
  // Wrap exactly before the full stop: it goes down with the character before it.
  float upToDragon = Lay(U"在一定时间内追捕3只霸王龙", 0).width;
  auto edge = Lay(U"在一定时间内追捕3只霸王龙。", upToDragon + 1);
  ASSERT_EQ(edge.lines, 2);
  // Bottoms of the glyphs sit on the baseline; lines are about 25 units apart at this size.
  const auto& stop = edge.glyphs.back();
  const auto& before = edge.glyphs[edge.glyphs.size() - 2];
  EXPECT_NEAR(stop.y + stop.h, before.y + before.h, 10) << "the full stop does not start a line alone";
  EXPECT_GT(before.y, edge.glyphs.front().y + 15) << "the character before it went down too";
  // Newlines always break.
  EXPECT_EQ(Lay(U"第一行\n第二行\n", 0).lines, 3);
}

TEST_F(LayoutTest, WordsWrapAtSpacesAndAlign) {
  std::u32string_view text = U"hunt the tiger before the timer runs out";
  auto l = Lay(text, 150);
  EXPECT_GT(l.lines, 1);
  EXPECT_LE(l.width, 150.01f);
  // No line starts or ends inside a word, and no line starts with the space it broke at.
  ASSERT_EQ(l.lineRanges.size(), std::size_t(l.lines));
  for (auto [b, e] : l.lineRanges) {
    EXPECT_TRUE(b == 0 || text[b - 1] == ' ') << b;
    EXPECT_NE(text[b], ' ');
    EXPECT_TRUE(e == text.size() || text[e] == ' ') << e;
  }
  auto none = Lay(U"hunt the tiger", 1000, 0, false);
  EXPECT_EQ(none.lines, 1);
  eng::TextLayoutOptions o;
  o.fontSize = 20;
  o.boxWidth = 400;
  o.boxHeight = 100;
  o.hAlign = eng::HAlign::Center;
  o.vAlign = eng::VAlign::Middle;
  auto c = eng::LayoutText(atlas, U"中", o);
  ASSERT_EQ(c.glyphs.size(), 1u);
  EXPECT_NEAR(c.glyphs[0].x + c.glyphs[0].w / 2, 200, 3);
  EXPECT_NEAR(c.glyphs[0].y + c.glyphs[0].h / 2, 50, 6);
  o.hAlign = eng::HAlign::Right;
  auto r = eng::LayoutText(atlas, U"中", o);
  EXPECT_NEAR(r.glyphs[0].x + r.glyphs[0].w, 400, 3);
}

TEST_F(LayoutTest, TruncatesAndReportsFit) {
  auto tall = Lay(U"一\n二\n三\n四\n五", 100, 50);
  EXPECT_FALSE(tall.fits);
  EXPECT_EQ(tall.lines, 5) << "overflowing lines are still laid out without truncation";
  eng::TextLayoutOptions o;
  o.fontSize = 20;
  o.boxWidth = 100;
  o.boxHeight = 50;
  o.truncate = true;
  auto cut = eng::LayoutText(atlas, U"一\n二\n三\n四\n五", o);
  EXPECT_EQ(cut.lines, 2);
  EXPECT_EQ(cut.glyphs.size(), 2u);
  EXPECT_TRUE(Lay(U"短", 100, 50).fits);
  // A size of 60 in the same box does not fit one line.
  o.fontSize = 60;
  o.truncate = false;
  EXPECT_FALSE(eng::LayoutText(atlas, U"短", o).fits);
}

}  // namespace
