#pragma once
// Lays a text out in a box: lines broken at newlines and, when wrapping, at spaces between
// words or between any two CJK characters (never before closing punctuation).
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/glyph_atlas.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextLayoutOptions {
  float fontSize = 16;      // layout units per em
  float pixelsPerUnit = 1;  // screen pixels per layout unit (picks the raster size)
  float boxWidth = 0;       // 0: no box (no wrapping, aligned on x = 0)
  float boxHeight = 0;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = true;
  bool truncate = false;  // drop lines that fall below the box
  float lineSpacing = 1;
  bool bold = false;
  bool italic = false;
};

struct PlacedGlyph {
  const Glyph* glyph;
  float x, y;  // top-left of the bitmap, layout units, y down from the box top
  float w, h;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;   // widest line
  float height = 0;  // all lines
  int lines = 0;
  std::vector<std::pair<std::size_t, std::size_t>> lineRanges;  // [begin, end) in the text, shown lines
  bool fits = true;  // every line fits the box (width when wrapping is off, height)
  bool tooTall = false;  // more lines than the box holds (cut off when truncating)
};

TextLayout LayoutText(GlyphAtlas& atlas, std::u32string_view text, const TextLayoutOptions& o);

// The layout at the largest whole size in [minSize, maxSize] that fits the box (the smallest
// when none does); `o.fontSize` is not used.
TextLayout LayoutBestFit(GlyphAtlas& atlas, std::u32string_view text, TextLayoutOptions o, int minSize,
                         int maxSize);

}  // namespace eng
