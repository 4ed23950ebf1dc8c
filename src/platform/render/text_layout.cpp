/*
 * Turns a string into placed glyphs in two steps: LayoutText breaks the text into measured Line
 * ranges, then aligns them in the box and places their bitmaps. Widths are read at a raster size
 * and scaled back to layout units. LayoutBestFit repeats the whole layout and steers by its fits
 * flag, so whatever clears that flag also decides the size.
 */
#include "platform/render/text_layout.h"

#include <algorithm>

namespace eng {

namespace {

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x3000 && c <= 0x303F);
}
// Characters that must not start a line.
bool NoLineStart(char32_t c) {
  static const std::u32string_view closers = U"，。！？、；：）》」』】〕…,.!?;:)]}%";
  return closers.find(c) != std::u32string_view::npos;
}

struct Line {
  std::size_t begin, end;  // [begin, end) in the text
  float width;
};

}  // namespace

TextLayout LayoutText(GlyphAtlas& atlas, std::u32string_view text, const TextLayoutOptions& o) {
  TextLayout out;
  int raster = GlyphAtlas::RasterSize(o.fontSize * o.pixelsPerUnit);
  float k = o.fontSize / float(raster);  // layout units per raster pixel
  auto adv = [&](char32_t c) {
    return c == '\t' ? atlas.Get(' ', raster, o.bold, o.italic).advance * 4 * k
                     : atlas.Get(c, raster, o.bold, o.italic).advance * k;
  };
  bool wrap = o.wrap && o.boxWidth > 0;

  // Break into lines.
  std::vector<Line> lines;
  std::size_t start = 0;
  // The test is <= so that empty text still gives one empty line, and a final newline is followed
  // by an empty line.
  while (start <= text.size()) {
    std::size_t i = start;
    float w = 0;
    std::size_t lastBreak = std::string_view::npos;  // break after index lastBreak
    float widthAtBreak = 0;
    bool ended = false;
    while (i < text.size()) {
      char32_t c = text[i];
      if (c == '\n') {
        lines.push_back({start, i, w});
        start = i + 1;
        ended = true;
        break;
      }
      float a = adv(c);
      // Requiring i > start keeps at least one character on each wrapped line, so a glyph wider
      // than the box cannot stall the loop. Spaces may run past the edge, since they are trimmed
      // at the break.
      if (wrap && w + a > o.boxWidth && i > start && c != ' ') {
        std::size_t cut;
        float cw;
        if (IsCjk(c) && !NoLineStart(c)) {
          cut = i, cw = w;
        } else if (lastBreak != std::string_view::npos) {
          cut = lastBreak + 1, cw = widthAtBreak;
        } else {
          cut = i, cw = w;  // one long word: break it
          // Takes the previous character down with the closing mark, so the mark does not open the
          // next line. It needs two characters, or this line would be left empty and start would
          // not advance.
          if (NoLineStart(c) && i - start > 1) cut = i - 1, cw = w - adv(text[i - 1]);
        }
        std::size_t end = cut;  // the space it broke at belongs to neither line
        while (end > start && text[end - 1] == ' ') --end;
        lines.push_back({start, end, cw});
        start = cut;
        while (start < text.size() && text[start] == ' ') ++start;
        ended = true;
        break;
      }
      // A space is left out of widthAtBreak because the break drops it; a CJK character stays on
      // the line, so its advance is added.
      if (c == ' ')
        lastBreak = i, widthAtBreak = w;
      else if (IsCjk(c) && i + 1 < text.size() && !NoLineStart(text[i + 1]))
        lastBreak = i, widthAtBreak = w + a;
      w += a;
      ++i;
    }
    if (!ended) {
      lines.push_back({start, text.size(), w});
      break;
    }
  }

  float lineH = atlas.LineHeight(raster) * k * o.lineSpacing;
  float asc = atlas.Ascender(raster) * k;
  int shown = int(lines.size());
  if (o.truncate && o.boxHeight > 0) {
    // With a box of 50 and lines of 20, int(50.01 / 20) keeps 2 lines. The 0.01 absorbs rounding
    // when lines fill the box exactly.
    int maxLines = std::max(0, int((o.boxHeight + 0.01f) / lineH));
    if (maxLines < shown) shown = maxLines, out.fits = false, out.tooTall = true;
  }
  out.lines = shown;
  out.height = shown * lineH;
  for (auto& l : lines) out.width = std::max(out.width, l.width);
  if (o.boxHeight > 0 && int(lines.size()) * lineH > o.boxHeight + 0.01f) out.fits = false, out.tooTall = true;
  // With wrap on, width never clears fits, so LayoutBestFit then goes by height alone.
  if (!o.wrap && o.boxWidth > 0 && out.width > o.boxWidth + 0.01f) out.fits = false;

  float y0 = 0;
  if (o.boxHeight > 0) {
    if (o.vAlign == VAlign::Middle) y0 = (o.boxHeight - out.height) * 0.5f;
    if (o.vAlign == VAlign::Bottom) y0 = o.boxHeight - out.height;
  }
  for (int li = 0; li < shown; ++li) {
    const Line& l = lines[li];
    out.lineRanges.push_back({l.begin, l.end});
    float x = 0;
    float bw = o.boxWidth > 0 ? o.boxWidth : 0;
    if (o.hAlign == HAlign::Center) x = (bw - l.width) * 0.5f;
    if (o.hAlign == HAlign::Right) x = bw - l.width;
    float baseline = y0 + li * lineH + asc;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      char32_t c = text[i];
      const Glyph& g = atlas.Get(c, raster, o.bold, o.italic);
      if (g.width > 0 && g.height > 0)
        out.glyphs.push_back({&g, x + g.bearingX * k, baseline - g.bearingY * k, g.width * k, g.height * k});
      x += adv(c);
    }
  }
  return out;
}

TextLayout LayoutBestFit(GlyphAtlas& atlas, std::u32string_view text, TextLayoutOptions o, int minSize,
                         int maxSize) {
  int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
  o.fontSize = float(lo);
  TextLayout lay = LayoutText(atlas, text, o);
  while (lo < hi) {
    // Rounds up so the search ends: with lo 10 and hi 11, a mid of 10 that fits would leave lo
    // unchanged forever.
    int mid = (lo + hi + 1) / 2;
    o.fontSize = float(mid);
    TextLayout t = LayoutText(atlas, text, o);
    if (t.fits) {
      lo = mid;
      lay = std::move(t);
    } else {
      hi = mid - 1;
    }
  }
  return lay;
}

}  // namespace eng
