/*
 * Lays out UI rectangles from their anchors, in two ways that share the same arithmetic. Compute
 * walks from an object up to its root canvas and builds rectangle and matrix on the way back down;
 * the RectTransform queries for rectangles, corners and screen points go through it, and nothing
 * is cached. SyncTransforms instead goes down each root canvas's tree and writes the pivot points
 * into the Transforms. Compute takes x and y from the anchors wherever there is a RectTransform,
 * so its result there does not wait for a sync.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "layout_internal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

namespace eng {

void RectTransform::VisitFields(FieldVisitor& v) {
  Vec3 a{anchorMin, 0}, b{anchorMax, 0}, p{pivot, 0}, pos{anchoredPosition, 0}, s{sizeDelta, 0};
  v.Visit("anchorMin", a);
  v.Visit("anchorMax", b);
  v.Visit("pivot", p);
  v.Visit("anchoredPosition", pos);
  v.Visit("sizeDelta", s);
  anchorMin = Vec2(a);
  anchorMax = Vec2(b);
  pivot = Vec2(p);
  anchoredPosition = Vec2(pos);
  sizeDelta = Vec2(s);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // offsetMin = (left, bottom), offsetMax = (-right, -top)
  sizeDelta = {-(left + right), -(bottom + top)};
  // The pivot is central, so uneven margins move it by half their difference. Left 10 and right 30
  // in a 200-wide parent give width 160 and a shift of -10: the edges land at 10 and 170.
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::Place(Vec2 anchorAndPivot, Vec2 offset, Vec2 size) {
  // One point serves as both anchor and pivot, so the offset is measured between matching corners:
  // {1, 0} with offset {-20, 20} keeps the bottom-right corner 20 units inside the parent's.
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = offset;
  sizeDelta = size;
}

namespace {
Vec2 ScreenOf(const Component* c) {
  auto& in = c->engine().Service<InputSystem>();
  return {float(in.screenWidth()), float(in.screenHeight())};
}
}  // namespace

Rect RectTransform::rect() const { return ui_layout::LocalRect(gameObject(), ScreenOf(this)); }

Rect RectTransform::ScreenRect(int screenW, int screenH) const {
  Vec3 c[4];
  GetWorldCorners(c, screenW, screenH);
  Vec2 mn = Vec2(c[0]), mx = Vec2(c[0]);
  // Rotation can make any corner the outermost one, so all four are compared.
  for (auto& p : c) {
    mn = glm::min(mn, Vec2(p));
    mx = glm::max(mx, Vec2(p));
  }
  return Rect::MinMax(mn, mx);
}

Rect RectTransform::ScreenRect() const {
  Vec2 s = ScreenOf(this);
  return ScreenRect(int(s.x), int(s.y));
}

void RectTransform::GetWorldCorners(Vec3 out[4], int screenW, int screenH) const {
  auto l = ui_layout::Compute(gameObject(), {float(screenW), float(screenH)});
  ui_layout::Corners(l, out);
}

Mat4 RectTransform::LocalToScreen(int screenW, int screenH) const {
  return ui_layout::LocalToScreen(gameObject(), {float(screenW), float(screenH)});
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen, int screenW, int screenH) const {
  return ui_layout::ScreenToLocal(LocalToScreen(screenW, screenH), screen);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen, int screenW, int screenH) const {
  auto l = ui_layout::Compute(gameObject(), {float(screenW), float(screenH)});
  // The point is tested in local space, so a rotated rectangle is hit by its true shape and not by
  // the larger bounds ScreenRect gives.
  return l.rect.Contains(ui_layout::ScreenToLocal(l.m, screen));
}

RectTransform* RectTransform::parentRect() const {
  auto* p = transform().parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  return gameObject() ? const_cast<GameObject*>(gameObject())->GetComponentInParent<Canvas>() : nullptr;
}

float RectTransform::CanvasScale(int screenW, int screenH) const {
  Canvas* c = canvas();
  if (!c) return 1;
  Canvas* root = c->rootCanvas();
  // A nested canvas is laid out as part of its root's tree, so the root's factor is the one that
  // applies.
  return root->ScaleFactor(screenW, screenH);
}

RectTransform& RectOf(GameObject* obj) {
  auto& o = Need(obj, "UI object");
  if (auto* r = o.GetComponent<RectTransform>()) return *r;
  return *o.AddComponent<RectTransform>();
}

// ---------------------------------------------------------------- layout

namespace ui_layout {

Canvas* RootCanvasOf(const GameObject* obj) {
  Canvas* c = obj->GetComponent<Canvas>();
  // Null means either no canvas here or a nested one. Compute relies on this to treat a nested
  // canvas's object as an ordinary child.
  if (!c) return nullptr;
  for (auto* p = obj->transform().parent(); p; p = p->parent())
    if (p->gameObject()->GetComponent<Canvas>()) return nullptr;
  return c;
}

namespace {
// The root's own rectangle: a world-space canvas's from its RectTransform, any other the
// screen in canvas units.
Rect RootRect(const GameObject* obj, const Canvas* c, Vec2 screen, float& scale) {
  if (c && c->renderMode == RenderMode::WorldSpace) {
    auto* rt = obj->GetComponent<RectTransform>();
    Vec2 size = rt ? rt->sizeDelta : Vec2(100, 100);
    Vec2 pivot = rt ? rt->pivot : Vec2(0.5f, 0.5f);
    scale = 1;
    // The rectangle is measured from the pivot: width 100 with pivot 0.25 spans -25 to 75.
    return Rect::MinMax(-size * pivot, size * (Vec2(1) - pivot));
  }
  scale = c ? c->ScaleFactor(int(screen.x), int(screen.y)) : 1.0f;
  Vec2 size = screen / scale;
  return Rect::MinMax(-size * 0.5f, size * 0.5f);
}

// A RectTransform's rectangle and pivot point inside its parent's rectangle.
void AnchorIn(const Rect& parent, const RectTransform& rt, Rect& rect, Vec2& pivotPoint) {
  Vec2 pMin = parent.min(), pSize = parent.size();
  Vec2 aMin = pMin + pSize * rt.anchorMin;
  Vec2 aMax = pMin + pSize * rt.anchorMax;
  Vec2 size = (aMax - aMin) + rt.sizeDelta;
  // For a parent spanning -100 to 100, anchors and pivot at 1, anchoredPosition -10 and sizeDelta
  // 50 put the pivot point at 90 and the rectangle at -50 to 0 around it, so it covers 40 to 90 in
  // the parent.
  pivotPoint = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition;
  rect = Rect::MinMax(-size * rt.pivot, size * (Vec2(1) - rt.pivot));
}
}  // namespace

Layout RootLayout(const GameObject* obj, Vec2 screen) {
  Layout l;
  Canvas* c = RootCanvasOf(obj);
  l.rect = RootRect(obj, c, screen, l.scale);
  if (c && c->renderMode == RenderMode::WorldSpace) {
    l.m = obj->transform().LocalToWorld();
    l.worldSpace = true;
    return l;
  }
  // RootRect is centred on zero, so local (0, 0) has to land on the middle of the screen. Points
  // are scaled to pixels first and then moved; the other order would scale the shift too.
  l.m = glm::scale(glm::translate(Mat4(1), Vec3(screen * 0.5f, 0)), Vec3(l.scale, l.scale, 1));
  return l;
}

Layout ChildLayout(const Layout& parent, const GameObject* obj) {
  Layout l;
  l.scale = parent.scale;
  l.worldSpace = parent.worldSpace;
  const Transform& t = obj->transform();
  Vec3 offset = t.localPosition;
  if (auto* rt = obj->GetComponent<RectTransform>()) {
    AnchorIn(parent.rect, *rt, l.rect, l.pivotPoint);
    // Only z comes from the Transform. Its x and y are output of the sync pass, and reading them
    // here would make the layout depend on when that last ran.
    offset = Vec3(l.pivotPoint, t.localPosition.z);
    l.hasRect = true;
  } else {
    l.rect = parent.rect;
  }
  // Scale acts first, then rotation, then the move to the pivot point, which makes the pivot the
  // fixed point of both.
  Mat4 local = glm::translate(Mat4(1), offset) * glm::mat4_cast(t.localRotation);
  l.m = parent.m * glm::scale(local, t.localScale);
  return l;
}

Layout Compute(const GameObject* obj, Vec2 screen) {
  // The recursion ends at a root canvas or at an object without a parent. Each call repeats the
  // whole chain, so its cost grows with depth.
  if (RootCanvasOf(obj)) return RootLayout(obj, screen);
  auto* parent = obj->transform().parent();
  if (!parent) {
    // Outside any canvas: against the screen at scale 1.
    Layout screenLayout = RootLayout(obj, screen);
    screenLayout.m = glm::translate(Mat4(1), Vec3(screen * 0.5f, 0));
    // The top object counts as a child of a screen-sized rectangle, so its anchors work without a
    // canvas too.
    return ChildLayout(screenLayout, obj);
  }
  return ChildLayout(Compute(parent->gameObject(), screen), obj);
}

void Corners(const Layout& l, Vec3 out[4]) {
  const Rect& r = l.rect;
  Vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (int i = 0; i < 4; ++i) out[i] = Vec3(l.m * Vec4(local[i], 0, 1));
}

Vec2 ScreenToLocal(const Mat4& m, Vec2 screen) {
  // Intersect the screen point's line (along z) with the element's plane z_local = 0.
  Mat4 inv = glm::inverse(m);
  Vec4 a = inv * Vec4(screen, 0, 1);
  // The direction has w = 0 so that the matrix's translation leaves it alone.
  Vec4 dir = inv * Vec4(0, 0, 1, 0);
  // An element turned edge-on has a plane parallel to the line, and the division would blow up;
  // the point's own x and y are used then.
  if (std::abs(dir.z) > 1e-6f) {
    float t = -a.z / dir.z;
    return {a.x + dir.x * t, a.y + dir.y * t};
  }
  return {a.x, a.y};
}

Mat4 LocalToScreen(const GameObject* obj, Vec2 screen) { return Compute(obj, screen).m; }

Rect LocalRect(const GameObject* obj, Vec2 screen) { return Compute(obj, screen).rect; }

namespace {
// Only rectangles feed the pivot points written here: no matrices are needed.
void SyncChildren(GameObject* obj, const Rect& parentRect, bool hidden) {
  for (GameObject* child : obj->transform().children()) {
    // Skipping the child skips its whole subtree, whose Transforms keep their earlier positions.
    if (!hidden && !child->activeSelf()) continue;
    Rect r = parentRect;
    if (auto* rt = child->GetComponent<RectTransform>()) {
      Vec2 pivotPoint;
      AnchorIn(parentRect, *rt, r, pivotPoint);
      // Only x and y are replaced; z stays as the object set it.
      Vec3& p = child->transform().localPosition;
      p.x = pivotPoint.x;
      p.y = pivotPoint.y;
    }
    SyncChildren(child, r, hidden);
  }
}

void SyncCanvas(GameObject* obj, Canvas* c, Vec2 screen, bool hidden) {
  if (c->renderMode != RenderMode::WorldSpace) {
    float s = c->ScaleFactor(int(screen.x), int(screen.y));
    obj->transform().SetPosition(Vec3(screen * 0.5f, 0));
    obj->transform().SetRotation(Quat(1, 0, 0, 0));
    obj->transform().localScale = Vec3(s, s, 1);
    if (auto* rt = obj->GetComponent<RectTransform>()) {
      // RootRect ignores these two fields in screen modes. They are written so that the canvas's
      // RectTransform agrees with the rectangle its children are laid out in.
      rt->sizeDelta = screen / s;
      rt->pivot = {0.5f, 0.5f};
    }
  }
  float scale = 1;
  SyncChildren(obj, RootRect(obj, c, screen, scale), hidden);
}
}  // namespace

void SyncTransforms(Engine& engine, Vec2 screen, bool hidden) {
  // Each root canvas's tree is laid out on its own (nothing outside it feeds its layout), so
  // the order does not matter and the objects outside canvases need not be visited at all.
  const std::vector<Canvas*>& all = Canvas::All();
  std::vector<const GameObject*> owners;
  for (Canvas* c : all)
    if (GameObject* o = c->gameObject(); o && &o->engine() == &engine) owners.push_back(o);
  // Sorted for the binary search in hasCanvas.
  std::sort(owners.begin(), owners.end());
  auto hasCanvas = [&](const GameObject* o) {
    return std::binary_search(owners.begin(), owners.end(), o) && o->GetComponent<Canvas>();
  };
  for (std::size_t i = 0; i < all.size(); ++i) {
    Canvas* c = all[i];
    GameObject* obj = c->gameObject();
    // An object with several canvases is handled once, for the one GetComponent returns.
    if (!obj || &obj->engine() != &engine || obj->GetComponent<Canvas>() != c) continue;
    // Nested canvases are laid out with their root's tree; as with the scene's roots, a tree
    // whose top object is being destroyed is left alone.
    const Transform* top = &obj->transform();
    bool nested = false;
    // The walk stops early at a canvas above. Only when it finds none does top reach the real
    // root, which is the case where destroying() matters.
    for (; top->parent() && !nested; top = top->parent()) nested = hasCanvas(top->parent()->gameObject());
    if (nested || top->gameObject()->destroying()) continue;
    SyncCanvas(obj, c, screen, hidden);
  }
}

}  // namespace ui_layout
}  // namespace eng
