#pragma once
// Layout internals shared by the UI module's sources (not for game code).
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace eng {
class Canvas;
class GameObject;

namespace ui_layout {

struct Layout {
  Mat4 m{1};        // own local space (origin at the pivot) to screen pixels or world
  Rect rect;        // own rectangle relative to the pivot
  float scale = 1;  // pixels per canvas unit
  bool worldSpace = false;
  bool hasRect = false;   // the object carries a RectTransform
  Vec2 pivotPoint{0, 0};  // pivot relative to the parent's pivot (RectTransform only)
};

// The object's Canvas when no ancestor has one.
Canvas* RootCanvasOf(const GameObject* obj);
Layout RootLayout(const GameObject* obj, Vec2 screen);
Layout ChildLayout(const Layout& parent, const GameObject* obj);
Layout Compute(const GameObject* obj, Vec2 screen);
void Corners(const Layout& l, Vec3 out[4]);
Vec2 ScreenToLocal(const Mat4& m, Vec2 screen);

}  // namespace ui_layout
}  // namespace eng
