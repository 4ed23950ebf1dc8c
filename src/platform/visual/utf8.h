#pragma once
// UTF-8 decoding for text drawing and letter-by-letter typing. Invalid bytes decode as U+FFFD,
// one per bad byte, so a broken string still shows where it went wrong.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(char32_t c);
std::string EncodeUtf8(std::u32string_view s);

}  // namespace eng
