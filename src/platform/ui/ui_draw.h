#pragma once
// The ordered list of UI elements to draw, for the renderer and for hit tests.
//
// Order: root canvases by sorting order (stable: hierarchy order among equals), each canvas
// tree depth first in child order; a nested canvas with overrideSorting is drawn as its own
// batch at its sorting order. Later items draw on top of earlier ones.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace eng {

class Engine;
class Canvas;
class Image;
class Text;
class Outline;

struct UiDrawItem {
  const Graphic* graphic = nullptr;        // never null
  const Image* image = nullptr;            // set when the graphic is an Image
  const Text* text = nullptr;              // set when the graphic is a Text
  const std::string* shownText = nullptr;  // with text: what the player reads (TextDisplay)
  float textScale = 1;                     // with text: the player's text size
  const Outline* outline = nullptr;        // an enabled Outline on the same object, if any
  const Canvas* canvas = nullptr;          // root canvas
  bool worldSpace = false;                 // corners are world positions, not screen pixels
  // Bottom-left, top-left, top-right, bottom-right (rotation and scale included).
  Vec3 corners[4];
  Rect localRect;   // the rectangle in its own units (text layout, fill)
  float scale = 1;  // pixels per canvas unit (font size x scale = pixel size)
  Color color;      // effective colour (tint and group alpha applied)
  bool clipped = false;
  Rect clip;                   // screen pixels, when clipped (masks above it)
  bool raycastTarget = false;  // takes hits (raycastTarget and no group lets rays through)
  int sortingOrder = 0;
};

// Hit tests read the layout as it is; the screen also shows how controls answer the pointer
// (hover, press, controller focus) and panels easing in (Appear).
enum class UiListUse { Hits, Display };

// Every drawn graphic at that screen size, in draw order. Syncs UI transforms first.
std::vector<UiDrawItem> CollectUiDrawList(Engine& engine, Vec2 screen, UiListUse use = UiListUse::Hits);

// Whether a screen point lies inside an item's quad and clip.
bool UiItemContains(const UiDrawItem& item, Vec2 screen);

}  // namespace eng
