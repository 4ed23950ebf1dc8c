// What the player reads: translations by whole text, pattern, line and phrase, a typed start,
// the draw list carrying them, and texts with no translation left as written.
#include "platform/ui/text_display.h"

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace ui_test {
namespace {

eng::TextDisplay English() {
  eng::TextDisplay d;
  d.SetTranslations({{"猎杀一只霸王龙。", "Hunt one Tyrannosaurus."},
                     {"下次免费奖励: {}", "Next free reward: {}"},
                     {"{} COINS  金币", "{} COINS"},
                     {"{}  未解锁", "{}  LOCKED"},
                     {"战役", "Campaign"},
                     {"赢得5关战役即可解锁", ""},
                     {"OK  好的", "OK"},
                     {"WATCH  观看", "WATCH"}},
                    {{"开火 Fire", "Fire"}, {"鼠标左键 Left mouse", "Left mouse"}, {"手柄 ", ""}});
  return d;
}

TEST(TextDisplay, ShowsEachKindOfTranslation) {
  eng::TextDisplay d = English();
  struct Case {
    const char* written;
    const char* shown;
  } cases[] = {
      {"猎杀一只霸王龙。", "Hunt one Tyrannosaurus."},                          // whole
      {"下次免费奖励: 26:00:00", "Next free reward: 26:00:00"},                 // pattern
      {"5000 COINS  金币", "5000 COINS"},                                       // pattern, hole first
      {"战役  未解锁", "Campaign  LOCKED"},                                     // a hole holding a known text
      {"Win 5 Campaign levels\n赢得5关战役即可解锁", "Win 5 Campaign levels"},  // a line left out
      {"OK  好的\n开火 Fire", "OK\nFire"},                                      // line by line
      {"开火 Fire: 鼠标左键 Left mouse / 手柄 RT", "Fire: Left mouse / RT"},    // phrases
      {"猎杀一只", "Hunt one Tyr"},  // typed letter by letter: the same share of the translation
      {"PLAY", "PLAY"},              // nothing to translate
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d.Shown(c.written), c.shown) << c.written;
    EXPECT_EQ(d.Translated(c.written), c.shown) << c.written;
  }
  // "{}" must catch at least one character.
  EXPECT_EQ(d.Shown(" COINS  金币"), " COINS  金币");
}

TEST(TextDisplay, ShownTextsOutliveOneTrimAndTheWrittenLanguageShowsAsWritten) {
  eng::TextDisplay d = English();
  const std::string* kept = &d.Shown("下次免费奖励: 1:00:00");
  for (int i = 0; i < 5000; ++i) d.Shown("下次免费奖励: " + std::to_string(i));
  d.Trim();
  EXPECT_EQ(*kept, "Next free reward: 1:00:00");
  d.ClearTranslations();
  EXPECT_FALSE(d.Translating());
  std::string written = "猎杀一只霸王龙。";
  EXPECT_EQ(&d.Shown(written), &written);
  d.scale = 1.3f;
  EXPECT_EQ(d.ShownSize(40), 52);
}

TEST_F(UiTest, DrawListCarriesTheShownTextAndSize) {
  auto* label = engine.CreateObject("label", canvas);
  eng::RectOf(label).Place({0.5f, 0.5f}, {0, 0}, {400, 100});
  auto* text = label->AddComponent<eng::Text>();
  text->text = "OK  好的";
  auto& shown = engine.Service<eng::TextDisplay>();
  shown = English();
  shown.scale = 1.15f;
  auto items = events.DrawList();
  ASSERT_EQ(items.size(), 1u);
  ASSERT_NE(items[0].shownText, nullptr);
  EXPECT_EQ(*items[0].shownText, "OK");
  EXPECT_FLOAT_EQ(items[0].textScale, 1.15f);
  EXPECT_EQ(text->text, "OK  好的");  // the game's own text is untouched
}

}  // namespace
}  // namespace ui_test
