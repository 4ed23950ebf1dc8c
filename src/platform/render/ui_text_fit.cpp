#include "platform/render/ui_text_fit.h"

#include "platform/ui/graphic.h"

namespace eng {

namespace {

HAlign HOf(TextAnchor a) {
  int i = int(a) % 3;
  return i == 0 ? HAlign::Left : i == 1 ? HAlign::Center : HAlign::Right;
}
VAlign VOf(TextAnchor a) {
  int i = int(a) / 3;
  return i == 0 ? VAlign::Top : i == 1 ? VAlign::Middle : VAlign::Bottom;
}

}  // namespace

UiTextFit FitUiText(GlyphAtlas& atlas, const Text& t, std::u32string_view shown, float pixelsPerUnit,
                    float boxWidth, float boxHeight, float textScale) {
  TextLayoutOptions o;
  o.fontSize = float(t.fontSize) * textScale;
  o.pixelsPerUnit = pixelsPerUnit;
  o.boxWidth = boxWidth;
  o.boxHeight = boxHeight;
  o.hAlign = HOf(t.alignment);
  o.vAlign = VOf(t.alignment);
  o.wrap = t.horizontalOverflow == HorizontalWrapMode::Wrap;
  o.truncate = t.verticalOverflow == VerticalWrapMode::Truncate;
  o.lineSpacing = t.lineSpacing;
  o.bold = t.fontStyle == FontStyle::Bold || t.fontStyle == FontStyle::BoldAndItalic;
  o.italic = t.fontStyle == FontStyle::Italic || t.fontStyle == FontStyle::BoldAndItalic;
  UiTextFit fit;
  // The player's text size grows a text as far as its box allows, never below its own size.
  const bool grow = textScale > 1 && !t.resizeTextForBestFit;
  if ((t.resizeTextForBestFit || grow) && t.fontSize > 0) {
    const int minSize = grow ? t.fontSize : t.resizeTextMinSize;
    const int maxSize =
        grow ? int(float(t.fontSize) * textScale) : int(float(t.resizeTextMaxSize) * textScale);
    fit.layout = maxSize > 0 ? LayoutBestFit(atlas, shown, o, minSize, maxSize) : LayoutText(atlas, shown, o);
  } else {
    fit.layout = LayoutText(atlas, shown, o);
  }
  // Half a unit past the box is rounding at some raster sizes, not a text cut short.
  fit.overflows = fit.layout.tooTall || (boxWidth > 0 && fit.layout.width > boxWidth + 0.5f);
  return fit;
}

}  // namespace eng
