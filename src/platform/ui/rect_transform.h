#pragma once
// The rectangle of a UI object, laid out from anchors inside its parent's rectangle.
//
// Units: a screen-space canvas measures in reference units of a 1920x1080 landscape screen.
// The canvas scaler expands (Canvas::screenMatchMode): scale = min(w/1920, h/1080), so a 16:9
// window of any size shows exactly the reference layout and any other shape shows all of it with
// room to spare on one axis. (The other rule, "match width or height" with a weight, gives
// scale = (w/1920)^(1-m) * (h/1080)^m.) The canvas rectangle is then (w, h) / scale reference units.
//
// Layout (as common UI toolkits do it, y up):
//   parent rect P (relative to the parent's pivot), anchors in P:
//     aMin = P.min + P.size * anchorMin,  aMax = P.min + P.size * anchorMax
//   size  = (aMax - aMin) + sizeDelta
//   pivot point (relative to the parent's pivot) = aMin + (aMax - aMin) * pivot + anchoredPosition
//   own rect (relative to its pivot) = [-size * pivot, size * (1 - pivot)]
// The object's Transform adds rotation and scale about the pivot; the layout pass writes the
// pivot point into Transform::localPosition (x, y), so that for a screen-space canvas the
// Transform's world position of any UI object is its pivot in screen pixels.
//
// An object without a RectTransform inside a canvas behaves as a rectangle stretched over its
// parent's, placed by its own Transform.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Canvas;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  static Rect MinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
};

class RectTransform final : public Component {
  ENG_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  void VisitFields(FieldVisitor& v) override;

  // ---- set-up helpers for scene builders
  // Anchors at one point (both corners equal), e.g. {1, 0} for bottom-right.
  void SetAnchor(Vec2 point) { anchorMin = anchorMax = point; }
  // Fills the parent with the given margins (left, bottom, right, top) in parent units.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // Anchor and pivot at the same point, placed at `offset` from it with the given size.
  void Place(Vec2 anchorAndPivot, Vec2 offset, Vec2 size);

  // ---- layout at the current screen size (Screen::width/height)
  // Own rectangle relative to the pivot, in the canvas's units (unscaled).
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  // Axis-aligned bounds of the drawn rectangle (rotation and scale included) in screen
  // pixels, origin bottom-left. For a world-space canvas: bounds in world x, y.
  Rect ScreenRect(int screenW, int screenH) const;
  Rect ScreenRect() const;
  // Corners bottom-left, top-left, top-right, bottom-right, in screen pixels (z = 0) for a
  // screen-space canvas, in world space for a world-space canvas.
  void GetWorldCorners(Vec3 out[4], int screenW, int screenH) const;
  // From the own local space (origin at the pivot) to screen pixels or world space.
  Mat4 LocalToScreen(int screenW, int screenH) const;
  // Screen point to the own local space (origin at the pivot).
  Vec2 ScreenToLocal(Vec2 screen, int screenW, int screenH) const;
  bool ContainsScreenPoint(Vec2 screen, int screenW, int screenH) const;

  // Parent's RectTransform (immediate parent object), or nullptr.
  RectTransform* parentRect() const;
  // Nearest enabled or disabled Canvas on this object or above; nullptr outside any canvas.
  Canvas* canvas() const;
  // Pixels per canvas unit of this object's canvas (1 outside a canvas or in world space).
  float CanvasScale(int screenW, int screenH) const;
};

// The RectTransform of an object, added when it has none.
RectTransform& RectOf(GameObject* obj);

namespace ui_layout {
// Matrix from an object's local UI space (origin at its pivot) to screen pixels (screen-space
// canvas) or world (world-space canvas); objects outside any canvas lay out against the screen.
Mat4 LocalToScreen(const GameObject* obj, Vec2 screen);
// Own rectangle relative to the pivot, in canvas units.
Rect LocalRect(const GameObject* obj, Vec2 screen);
// Writes every UI object's pivot point into its Transform::localPosition (and each root
// screen-space canvas's position and scale), for all canvases of the engine. Without `hidden`
// the subtrees of inactive objects keep what the last full pass gave them: menus hold far more
// hidden panels than shown ones, and drawing needs only the shown.
void SyncTransforms(Engine& engine, Vec2 screen, bool hidden = true);
}  // namespace ui_layout

}  // namespace eng
