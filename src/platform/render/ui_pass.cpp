// The 2D part of a frame: texts, UI rectangles (screen space and world space) and the scope.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/render/renderer_impl.h"
#include "platform/render/text_layout.h"
#include "platform/render/ui_text_fit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_draw.h"
#include "platform/visual/scope_overlay.h"
#include "platform/visual/utf8.h"

namespace eng {

namespace {

// Sprites the renderer draws procedurally, by name (there are no image files). Anything else
// is a plain rectangle of the image's colour.
Vec4 SpriteShape(const std::string& name) {
  // A name without letters to match is a plain rectangle, the same result as the fallback at the
  // end.
  if (name.empty()) return {2, 1, 0, 0};
  std::string n = name;
  // Matching ignores case. The unsigned char parameter matters: tolower on a negative char, as in
  // a UTF-8 name, is undefined.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  auto has = [&](const char* s) { return n.find(s) != std::string::npos; };
  if (has("ring")) return {4, 1, 0, 0};
  // These tests come before the "button" one below, so "round_button" gets the round shape and not
  // the rounded rectangle.
  if (has("circle") || has("knob") || has("disc") || has("dot") || has("round_button"))
    return {3, 1, 0, 0.06f};
  if (has("star")) return {7, 1, 0, 0};
  if (has("check")) return {9, 1, 0, 0};
  if (has("arrow") || has("triangle") || has("play")) return {8, 1, 0, 0};
  if (has("rounded") || has("uisprite") || has("background") || has("button") || has("panel") || has("frame"))
    return {5, 1, 0, 0.18f};
  return {2, 1, 0, 0};
}

}  // namespace

// Lays the text out in its box and queues its glyphs through GlyphQuads. Alignments are cast
// straight to HAlign and VAlign, so they must be values of those enums. In style, bit 1 is bold
// and bit 2 italic, so 3 is both.
void Renderer::Impl::TextQuads(std::u32string_view text, float fontSize, float pixelsPerUnit, float boxW,
                               float boxH, int hAlign, int vAlign, bool wrap, bool truncate, bool bestFit,
                               int minSize, int maxSize, float lineSpacing, int style, const Vec3& origin,
                               const Vec3& right, const Vec3& down, const Vec4& color) {
  if (text.empty() || fontSize <= 0) return;
  TextLayoutOptions o;
  o.fontSize = fontSize;
  o.pixelsPerUnit = pixelsPerUnit;
  o.boxWidth = boxW;
  o.boxHeight = boxH;
  o.hAlign = HAlign(hAlign);
  o.vAlign = VAlign(vAlign);
  o.wrap = wrap;
  o.truncate = truncate;
  o.lineSpacing = lineSpacing;
  o.bold = style & 1;
  o.italic = style & 2;
  TextLayout lay =
      bestFit && maxSize > 0 ? LayoutBestFit(*atlas, text, o, minSize, maxSize) : LayoutText(*atlas, text, o);
  GlyphQuads(lay, origin, right, down, color);
}

// Places a finished layout anywhere in space: origin is the layout's top-left, right and down are
// the vectors of one layout unit. The same layout therefore serves flat screen text and tilted
// world text.
void Renderer::Impl::GlyphQuads(const TextLayout& lay, const Vec3& origin, const Vec3& right,
                                const Vec3& down, const Vec4& color) {
  // Glyph rectangles are in atlas pixels; this brings them to 0..1, so x = 512 on a 1024 page
  // becomes 0.5.
  float inv = 1.f / float(atlas->pageSize());
  for (auto& pg : lay.glyphs) {
    const Glyph& g = *pg.glyph;
    Vec3 tl = origin + right * pg.x + down * pg.y;
    // Corners run bottom-left, top-left, top-right, bottom-right, the order UiItem uses too; uv0
    // belongs to the first and uv1 to the third.
    Vec3 c[4] = {tl + down * pg.h, tl, tl + right * pg.w, tl + right * pg.w + down * pg.h};
    // Atlas rows run top to bottom: the bottom-left corner samples the glyph's last row.
    Vec2 uv0{g.x * inv, (g.y + g.height) * inv}, uv1{(g.x + g.width) * inv, g.y * inv};
    sprites.Quad(AtlasPage(g.page), Blend::Alpha, c, uv0, uv1, color, {1, 1, 0, 0});
  }
}

// Keeps one texture per sprite name and uploads again only when the image's serial differs from
// the cached one, so an unchanged image costs just a map lookup.
GLuint Renderer::Impl::SpriteTexture(const std::string& name, const SpriteImages::Pixels& px) {
  auto& cached = spriteImages[name];
  if (cached.serial != px.serial) {
    cached.texture.Destroy();
    cached.texture.Create(px.width, px.height, GL_RGBA8, GL_RGBA, px.rgba.data(), false, false);
    cached.serial = px.serial;
  }
  return cached.texture.id;
}

// Queues one item: first its outline copies, then the graphic over them. The corners are in order
// bottom-left, top-left, top-right, bottom-right, and w and h are the same rectangle in local
// units.
void Renderer::Impl::UiItem(const UiDrawItem& item, bool world) {
  const Vec3* k = item.corners;
  float w = item.localRect.width, h = item.localRect.height;
  auto drawGraphic = [&](const Vec3& shift, const Vec4& color) {
    // Invisible hit areas (a full-screen look pad) would cost a screen of blended pixels.
    if (color.a <= 0.f) return;
    Vec3 c[4] = {k[0] + shift, k[1] + shift, k[2] + shift, k[3] + shift};
    if (item.text) {
      const Text& t = *item.text;
      // An empty box has no direction for a line or a column, and the next step divides by both
      // sides.
      if (w <= 0 || h <= 0) return;
      // Vectors of one local unit: a box 200 units wide that spans 400 pixels gives a right vector
      // of length 2.
      Vec3 right = (c[2] - c[1]) / w, down = (c[0] - c[1]) / h;
      // In the world, font size times ppu stays 40 before textScale: size 20 gets 2, size 80 gets
      // 0.5. Glyph detail then does not hang on the canvas's own units.
      float ppu = world ? 40.f / std::max(1.f, float(t.fontSize)) : item.scale;
      const std::u32string shown = DecodeUtf8(item.shownText ? *item.shownText : t.text);
      if (shown.empty() || t.fontSize <= 0) return;
      GlyphQuads(FitUiText(*atlas, t, shown, ppu, w, h, item.textScale).layout, c[1], right, down, color);
      return;
    }
    Vec4 shape = SpriteShape(item.image ? item.image->sprite : std::string());
    Vec2 uv0{0, 0}, uv1{1, 1};
    if (item.image && item.image->type == ImageType::Filled) {
      float f = item.image->ClampedFill();
      if (f <= 0) return;
      switch (item.image->fillMethod) {
        case FillMethod::Horizontal:
          if (item.image->fillOrigin == 1) {
            // Origin 1 keeps the right part. With f = 0.25 the left edge moves to 75% of the width
            // and uv0.x to 0.75, so the image is cropped, not squeezed.
            c[0] = glm::mix(c[3], c[0], f), c[1] = glm::mix(c[2], c[1], f);
            uv0.x = 1 - f;
          } else {
            c[3] = glm::mix(c[0], c[3], f), c[2] = glm::mix(c[1], c[2], f);
            uv1.x = f;
          }
          break;
        case FillMethod::Vertical:
          if (item.image->fillOrigin == 1) {
            // Origin 1 keeps the top part: the bottom corners rise towards the top ones, and uv0.y
            // follows them.
            c[0] = glm::mix(c[1], c[0], f), c[3] = glm::mix(c[2], c[3], f);
            uv0.y = 1 - f;
          } else {
            c[1] = glm::mix(c[0], c[1], f), c[2] = glm::mix(c[3], c[2], f);
            uv1.y = f;
          }
          break;
        case FillMethod::Radial360:
          // A round sprite fills as a pie (a wheel's segments); anything else as a square.
          shape = {6, f, float(item.image->fillOrigin), shape.x == 3 ? 1.f : 0.f};
          break;
      }
    }
    GLuint tex = white.id;
    if (item.image)
      if (const SpriteImages::Pixels* px = SpriteImages::Find(item.image->sprite)) {
        tex = SpriteTexture(item.image->sprite, *px);
        // Real pixels replace the procedural shape. Horizontal and vertical fills still hold,
        // since they live in the corners and the UVs.
        shape = {0, 1, 0, 0};
      }
    sprites.Quad(tex, Blend::Alpha, c, uv0, uv1, color, shape);
  };
  if (item.outline) {
    const Outline& o = *item.outline;
    Vec4 oc = o.effectColor;
    // The outline fades with its graphic: an effect alpha of 0.5 on a graphic at 0.5 draws at
    // 0.25.
    if (o.useGraphicAlpha) oc.a *= item.color.a;
    // Unit vectors along the rectangle, so the outline turns with it; a zero side falls back to a
    // fixed axis instead of dividing by zero.
    Vec3 right = w > 0 ? (k[3] - k[0]) / w : Vec3(1, 0, 0), up = h > 0 ? (k[1] - k[0]) / h : Vec3(0, 1, 0);
    float dx = o.effectDistance.x, dy = o.effectDistance.y;
    for (Vec2 s : {Vec2(dx, dy), Vec2(-dx, dy), Vec2(dx, -dy), Vec2(-dx, -dy)})
      drawGraphic(right * s.x + up * s.y, oc);
  }
  drawGraphic(Vec3(0), item.color);
}

void Renderer::Impl::CollectWorldUi(const ViewInfo& v, const std::vector<UiDrawItem>& items) {
  for (auto& item : items) {
    if (!item.worldSpace) continue;
    if (!InMaskLayer(v.cullingMask, item.graphic->gameObject()->layer)) continue;
    // The sphere sits at the middle of the diagonal with the whole diagonal as radius, twice what
    // encloses the box: 5 for a 3 by 4 one. That leaves slack for outlines and text past the edge.
    Vec3 c = (item.corners[0] + item.corners[2]) * 0.5f;
    if (!v.frustum.Sphere(c, glm::length(item.corners[2] - item.corners[0]))) continue;
    UiItem(item, true);
  }
}

void Renderer::Impl::DrawScreenUi(const std::vector<UiDrawItem>& items) {
  Mat4 ortho = glm::ortho(0.f, float(width), 0.f, float(height), -1.f, 1.f);
  sprites.Clear();
  bool clipped = false;
  Rect clip;
  auto setClip = [&](bool on, const Rect& r) {
    // Quads already queued belong to the old clip, so they must be drawn before the scissor
    // changes.
    FlushSprites(ortho, false);
    if (on) {
      glEnable(GL_SCISSOR_TEST);
      // The projection has its origin at the bottom left, as glScissor does, so clip rectangles
      // need no flip. A negative size would be a GL error; clamped to 0, it hides the item.
      glScissor(GLint(std::floor(r.x)), GLint(std::floor(r.y)), GLsizei(std::ceil(std::max(0.f, r.width))),
                GLsizei(std::ceil(std::max(0.f, r.height))));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    clipped = on;
    clip = r;
  };
  glDisable(GL_CULL_FACE);
  for (auto& item : items) {
    if (item.worldSpace) continue;
    // Each clip change costs a flush, so neighbours with equal clips share a batch; the rectangle
    // counts only while clipping is on.
    bool sameClip = item.clipped == clipped &&
                    (!clipped || (item.clip.x == clip.x && item.clip.y == clip.y &&
                                  item.clip.width == clip.width && item.clip.height == clip.height));
    if (!sameClip) setClip(item.clipped, item.clip);
    UiItem(item, false);
  }
  FlushSprites(ortho, false);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::Impl::DrawScopes() {
  for (auto* s : engine.FindObjectsOfType<ScopeOverlay>()) {
    if (!s->enabled()) continue;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    scope.Use();
    scope.Set("uScreen", Vec2(float(width), float(height)));
    // The radius is a fraction of the screen height: 0.4 on 1080 rows is 432 pixels. Line width is
    // given for 1080 rows, so 3 becomes 6 on 2160, and never drops below 2.
    scope.Set("uRadius", s->radius * float(height));
    scope.Set("uLine", std::max(2.f, s->lineWidth * float(height) / 1080.f));
    scope.Set("uMask", s->maskColor);
    scope.Set("uReticle", s->reticleColor);
    scope.Set("uMarks", s->rangeMarks ? 1 : 0);
    // The three vertices have no buffers behind them, but a core profile still needs a vertex
    // array bound to draw.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
  }
}

}  // namespace eng
