#pragma once
// How a UI text is laid out where it is drawn, so that the renderer, the driver and the layout
// checks measure it alike: at its size times the player's text size, grown only as far as its
// box allows, or at its best-fit size.
#include <string_view>

#include "platform/render/text_layout.h"

namespace eng {

class Text;

struct UiTextFit {
  TextLayout layout;
  bool overflows = false;  // lines cut off, or running past its box
};

// `box` is the text's rectangle in its canvas units, `pixelsPerUnit` the canvas scale.
UiTextFit FitUiText(GlyphAtlas& atlas, const Text& t, std::u32string_view shown, float pixelsPerUnit,
                    float boxWidth, float boxHeight, float textScale);

}  // namespace eng
