#pragma once
// What UI draws: images (colour, sprite, fill) and texts, plus the outline effect and masks.
// The renderer draws every graphic that is enabled, on an active object, under a visible
// canvas (see ui_draw.h for the ordered list it reads).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Canvas;
class RectTransform;

// Colours are linear RGBA in 0..1.
using Color = Vec4;
namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kYellow{1, 0.92f, 0.016f, 1};
inline constexpr Color kGray{0.5f, 0.5f, 0.5f, 1};
}  // namespace colors

// Lists a colour as two fields: "<name>" (r, g, b) and "<name>.a".
void VisitColor(FieldVisitor& v, const char* name, Color& c);

// Base of drawable UI elements.
class Graphic : public Component {
 public:
  Color color = colors::kWhite;
  // Whether pointer hits stop at this graphic (and go to its object or the nearest parent
  // that handles them).
  bool raycastTarget = true;

  void VisitFields(FieldVisitor& v) override;

  RectTransform* rectTransform() const;
  Canvas* canvas() const;
  // The colour as drawn: color x the tint of a selectable that targets it x canvas groups' alpha.
  Color EffectiveColor() const;
  // Enabled, on an active object, under a visible canvas.
  bool IsDrawn() const;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  ENG_COMPONENT(Image)
 public:
  // Sprite by name; empty draws a plain rectangle of the colour.
  std::string sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;    // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
  float fillAmount = 1;  // 0..1 of the rectangle shown when Filled (read clamped)
  bool preserveAspect = false;

  void VisitFields(FieldVisitor& v) override;

  float ClampedFill() const;
  // Resizes the rectangle to the sprite's registered size (SpriteSizes); unknown sprites and an
  // empty sprite leave it as it is.
  void SetNativeSize();
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UTF-8 text (Chinese included). Texts do not catch pointer hits by default, so a label or a
// counter over a button never swallows its clicks.
class Text : public Graphic {
  ENG_COMPONENT(Text)
 public:
  Text() { raycastTarget = false; }

  std::string text;
  int fontSize = 14;  // canvas units (reference pixels)
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  // Best fit: the renderer picks the largest size in [min, max] that fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  void VisitFields(FieldVisitor& v) override;
};

// Draws the graphic of its object a second time, offset and in another colour, behind it.
// Added and removed at run time (the highlight of a chosen level button).
class Outline : public Component {
  ENG_COMPONENT(Outline)
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};  // canvas units
  bool useGraphicAlpha = true;

  void VisitFields(FieldVisitor& v) override;
};

// Clips the objects below it to its rectangle (scroll view viewports).
class Mask : public Component {
  ENG_COMPONENT(Mask)
 public:
  bool showMaskGraphic = true;  // whether the mask's own graphic is drawn

  void VisitFields(FieldVisitor& v) override;
};

// Native sizes of sprites by name (there are no image files; the renderer draws sprites it
// knows procedurally and a plain rectangle otherwise).
class SpriteSizes {
 public:
  static void Set(const std::string& sprite, Vec2 size);
  static std::optional<Vec2> Find(std::string_view sprite);
  static void Clear();
};

// Pictures made at run time (there are no image files), by sprite name: an image showing one
// of these sprites draws its pixels.
class SpriteImages {
 public:
  struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // 8 bits per channel, top row first
    std::uint64_t serial = 0;        // changes whenever the sprite's pixels are replaced
  };
  // Also registers the sprite's native size.
  static void Set(const std::string& sprite, int width, int height, std::vector<std::uint8_t> rgba);
  static const Pixels* Find(std::string_view sprite);
  static void Clear();
};

}  // namespace eng
