/*
 * Rasterises a character the first time it is asked for and keeps the result. Get looks in a map
 * by character, size and style; on a miss FreeType renders the glyph, Place finds room on a page,
 * and the coverage is copied there with the changed rows marked. The size is state of the one
 * shared face, so SetSize must run before a glyph is loaded or metrics are read. If the font did
 * not open, Get returns empty glyphs and the metrics are estimates.
 */
#include "platform/render/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace eng {

namespace {
FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face Face(void* p) { return static_cast<FT_Face>(p); }
constexpr int kPad = 1;
}  // namespace

const char* GlyphAtlas::DefaultFontPath() { return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"; }

GlyphAtlas::GlyphAtlas(const std::string& fontPath, int faceIndex, int pageSize) : pageSize_(pageSize) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Log::Error("FreeType did not start");
    return;
  }
  library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, fontPath.c_str(), faceIndex, &face) != 0) {
    Log::Error("cannot open font " + fontPath);
    return;
  }
  face_ = face;
}

GlyphAtlas::~GlyphAtlas() {
  // The face belongs to the library, so it must go first.
  if (face_) FT_Done_Face(Face(face_));
  if (library_) FT_Done_FreeType(Lib(library_));
}

bool GlyphAtlas::HasCharacter(char32_t c) const {
  return face_ && FT_Get_Char_Index(Face(face_), FT_ULong(c)) != 0;
}

int GlyphAtlas::RasterSize(float px) {
  // The first size of at least 95% of px wins: 21 uses 20 (limit 19.95), while 22 uses 24 (limit
  // 20.9). Requests too large for the list get 128.
  static const int sizes[] = {12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 128};
  for (int s : sizes)
    if (float(s) >= px * 0.95f) return s;
  return 128;
}

void GlyphAtlas::SetSize(int px) {
  if (currentSize_ == px) return;
  FT_Set_Pixel_Sizes(Face(face_), 0, FT_UInt(px));
  currentSize_ = px;
}

float GlyphAtlas::Ascender(int px) {
  if (!face_) return float(px) * 0.8f;
  auto it = metrics_.find(px);
  if (it == metrics_.end()) {
    SetSize(px);
    auto& m = Face(face_)->size->metrics;
    // FreeType gives these in 1/64 pixel, so 960 becomes 15.
    it = metrics_.emplace(px, std::make_pair(float(m.ascender) / 64.f, float(m.height) / 64.f)).first;
  }
  return it->second.first;
}

float GlyphAtlas::LineHeight(int px) {
  // Called to fill metrics_; without a face it adds nothing and the estimate below is used.
  Ascender(px);
  auto it = metrics_.find(px);
  return it == metrics_.end() ? float(px) * 1.2f : it->second.second;
}

// Fills shelves from left to right, each as high as its tallest glyph. Only the last page is
// tried, so space left on earlier ones stays unused. A glyph 10 wide at penX 1 moves the pen to
// 12, leaving an empty texel before the next.
bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  // Checked before a page is added, so a glyph that passes is sure to fit on the fresh page below.
  if (w + 2 * kPad > pageSize_ || h + 2 * kPad > pageSize_) return false;
  auto fits = [&](Page& p) {
    if (p.penX + w + kPad > pageSize_) {  // next shelf
      p.shelfY += p.shelfH + kPad;
      p.shelfH = 0;
      p.penX = kPad;
    }
    if (p.shelfY + h + kPad > pageSize_) return false;
    x = p.penX;
    y = p.shelfY;
    p.penX += w + kPad;
    p.shelfH = std::max(p.shelfH, h);
    return true;
  };
  if (!pages_.empty() && fits(pages_.back())) {
    page = int(pages_.size()) - 1;
    return true;
  }
  Page p;
  p.pixels.assign(std::size_t(pageSize_) * pageSize_, 0);
  p.shelfY = kPad;
  p.penX = kPad;
  pages_.push_back(std::move(p));
  page = int(pages_.size()) - 1;
  return fits(pages_.back());
}

void GlyphAtlas::MarkClean(int page) { pages_[page].dirtyTop = pages_[page].dirtyBottom = 0; }

const Glyph& GlyphAtlas::Get(char32_t c, int px, bool bold, bool italic) {
  auto key = std::make_tuple(c, px, (bold ? 1 : 0) | (italic ? 2 : 0));
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  g.pixelSize = px;
  if (face_) {
    SetSize(px);
    FT_Face f = Face(face_);
    FT_UInt index = FT_Get_Char_Index(f, FT_ULong(c));
    g.valid = index != 0;
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0) {
      if (bold) FT_GlyphSlot_Embolden(f->glyph);
      if (italic) FT_GlyphSlot_Oblique(f->glyph);
      if (FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        FT_Bitmap& bm = f->glyph->bitmap;
        g.width = int(bm.width);
        g.height = int(bm.rows);
        g.bearingX = f->glyph->bitmap_left;
        g.bearingY = f->glyph->bitmap_top;
        g.advance = float(f->glyph->advance.x) / 64.f;
        if (g.width > 0 && g.height > 0 && Place(g.width, g.height, g.page, g.x, g.y)) {
          Page& p = pages_[g.page];
          for (int row = 0; row < g.height; ++row) {
            // Pitch is the distance between rows in bytes and can exceed the width.
            const unsigned char* src = bm.buffer + row * bm.pitch;
            std::copy(src, src + g.width, &p.pixels[std::size_t(g.y + row) * pageSize_ + g.x]);
          }
          // A clean page has the range 0 to 0; taking the minimum with that 0 would stretch the
          // changed rows to the top of the page.
          if (p.dirtyBottom <= p.dirtyTop) p.dirtyTop = g.y, p.dirtyBottom = g.y + g.height;
          p.dirtyTop = std::min(p.dirtyTop, g.y);
          p.dirtyBottom = std::max(p.dirtyBottom, g.y + g.height);
        } else if (g.width > 0 && g.height > 0) {
          g.width = g.height = 0;  // too big for a page: advance only
        }
      }
    }
  }
  // Failed glyphs are stored as well, so they are not tried again. Map entries do not move, so the
  // reference stays good as more glyphs are added.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace eng
