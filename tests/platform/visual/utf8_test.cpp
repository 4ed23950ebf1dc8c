/*
 * Checks UTF-8 decoding and encoding on Chinese interface texts, on characters of one to four
 * bytes in a round trip, and on malformed input, which must decode to replacement characters.
 */
#include "platform/visual/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesTheGamesTexts) {
  EXPECT_EQ(eng::DecodeUtf8("在一定时间内追捕3只霸王龙。"), std::u32string(U"在一定时间内追捕3只霸王龙。"));
  // Six Chinese characters and nine ASCII ones: the size counts code points, not the 27 bytes.
  EXPECT_EQ(eng::DecodeUtf8("下次免费奖励: 1:05:09").size(), 15u);
  std::u32string mixed = U"a\u00e9\u4e2d\U0001F600";
  EXPECT_EQ(eng::DecodeUtf8(eng::EncodeUtf8(mixed)), mixed);
  EXPECT_EQ(eng::EncodeUtf8(U"霸王龙"), "霸王龙");
}

// Each byte of a bad sequence gives its own U+FFFD, and valid neighbours survive.
TEST(Utf8, BrokenBytesShowAsReplacements) {
  struct Case {
    std::string in;
    std::u32string out;
  } cases[] = {
      {"\xff", U"\uFFFD"},
      {"a\x80z", U"a\uFFFDz"},
      {"\xe4\xb8", U"\uFFFD\uFFFD"},                      // cut short
      {"\xc0\xaf", U"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xf4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"", U""},
  };
  for (auto& c : cases) EXPECT_EQ(eng::DecodeUtf8(c.in), c.out);
}

}  // namespace
