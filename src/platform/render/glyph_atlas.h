#pragma once
// Glyphs rasterised with FreeType on demand into atlas pages (8-bit coverage), so every
// character a text uses (Chinese included) is drawn without preparing a character set.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace eng {

struct Glyph {
  bool valid = false;  // the font has this character (else the font's box stands in)
  int page = 0;
  int x = 0, y = 0;  // top-left texel in the page
  int width = 0, height = 0;
  int bearingX = 0;   // pen to the bitmap's left edge
  int bearingY = 0;   // baseline to the bitmap's top edge (up)
  float advance = 0;  // pen advance in pixels
  int pixelSize = 0;  // size it was rasterised at
};

class GlyphAtlas {
 public:
  // The game's font (WenQuanYi Micro Hei, face 0).
  static const char* DefaultFontPath();

  explicit GlyphAtlas(const std::string& fontPath = DefaultFontPath(), int faceIndex = 0,
                      int pageSize = 1024);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  bool ok() const { return face_ != nullptr; }
  // Whether the font has a glyph for the character.
  bool HasCharacter(char32_t c) const;
  // The glyph at a raster size, added to a page on first use.
  const Glyph& Get(char32_t c, int pixelSize, bool bold = false, bool italic = false);
  // The raster size used for text shown at `pixels` (a few fixed sizes share pages).
  static int RasterSize(float pixels);

  float Ascender(int pixelSize);  // baseline to the top of the line
  float LineHeight(int pixelSize);

  int pageSize() const { return pageSize_; }
  int pageCount() const { return int(pages_.size()); }
  const std::vector<std::uint8_t>& pagePixels(int page) const { return pages_[page].pixels; }
  // Rows [dirtyTop, dirtyBottom) of a page changed since the last MarkClean.
  bool pageDirty(int page) const { return pages_[page].dirtyBottom > pages_[page].dirtyTop; }
  int dirtyTop(int page) const { return pages_[page].dirtyTop; }
  int dirtyBottom(int page) const { return pages_[page].dirtyBottom; }
  void MarkClean(int page);
  std::size_t glyphCount() const { return glyphs_.size(); }

 private:
  struct Page {
    std::vector<std::uint8_t> pixels;
    int shelfY = 0, shelfH = 0, penX = 0;
    int dirtyTop = 0, dirtyBottom = 0;
  };
  bool Place(int w, int h, int& page, int& x, int& y);
  void SetSize(int pixelSize);

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  int currentSize_ = 0;
  int pageSize_;
  std::vector<Page> pages_;
  std::map<std::tuple<char32_t, int, int>, Glyph> glyphs_;  // character, size, style bits
  std::map<int, std::pair<float, float>> metrics_;          // size -> ascender, line height
};

}  // namespace eng
