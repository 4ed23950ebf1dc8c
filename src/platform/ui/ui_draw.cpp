/*
 * Flattens the active UI trees into one list of draw items, back to front. FindRoots looks for
 * root canvases and hands each to Visit, which passes a State down by value, so what a parent sets
 * reaches its descendants but not its siblings. Items collect in batches shared through Walk, and
 * CollectUiDrawList sorts and joins these at the end. Control and Appear effects are worked into
 * corners and colours only for Display, so hit tests keep the resting layout. UiItemContains tests
 * a point against one finished item.
 */
#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <optional>

#include "layout_internal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/appear.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_display.h"

namespace eng {
namespace {

struct Batch {
  int order;
  std::vector<UiDrawItem> items;
};

// How a control answers, drawn: under the pointer it lightens, held down it sinks a little
// and darkens, focused by the controller it stands out a little larger.
constexpr float kHoverLift = 0.16f;  // share of the way to white
constexpr float kFocusLift = 0.12f;
constexpr float kPressScale = 0.94f;
constexpr float kPressShade = 0.8f;
constexpr float kFocusScale = 1.05f;

struct Walk {
  std::vector<Batch>& batches;
  const Canvas* root;
  TextDisplay& display;
  bool forDisplay = false;
  double now = 0;
  const EventSystem* events = nullptr;
};

// What the screen adds to the layout below an object: points are drawn at p * k + off, alpha
// scaled, and one graphic (a control's target) lifted towards white or shaded.
struct Look {
  float alpha = 1;
  float k = 1;
  Vec2 off{0, 0};
  const Graphic* target = nullptr;
  float lift = 0;
  float shade = 1;

  Vec3 Place(Vec3 p) const { return {p.x * k + off.x, p.y * k + off.y, p.z}; }
  // Scales what is already placed: a point q = p * k + off moves to centre + (q - centre) * s.
  // With k 1, off 0, centre 100 and s 0.94, off becomes 6, so 100 stays at 100 and 200 lands on
  // 194.
  void ScaleAbout(Vec2 centre, float s) {
    k *= s;
    off = centre + (off - centre) * s;
  }
  Color Paint(const Graphic* g, Color c) const {
    // Lift and shade leave alpha alone. A channel of 0.5 becomes 0.58 under hover and 0.4 when
    // held.
    if (g == target) c = Color(glm::mix(Vec3(c), Vec3(1), lift) * shade, c.a);
    c.a *= alpha;
    return c;
  }
};

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 mn = glm::max(a.min(), b.min()), mx = glm::min(a.max(), b.max());
  // Rectangles that don't meet give an empty one instead of a negative size: 0 to 10 against 20 to
  // 30 ends as 20 to 20.
  mx = glm::max(mx, mn);
  return Rect::MinMax(mn, mx);
}

Rect Bounds(const Vec3 c[4]) {
  Vec2 mn = Vec2(c[0]), mx = Vec2(c[0]);
  for (int i = 1; i < 4; ++i) {
    mn = glm::min(mn, Vec2(c[i]));
    mx = glm::max(mx, Vec2(c[i]));
  }
  return Rect::MinMax(mn, mx);
}

// The batch is kept as an index because the vector may reallocate when nested canvases add to it
// during the walk.
struct State {
  ui_layout::Layout layout;
  bool blocks = true;
  std::optional<Rect> clip;
  std::size_t batch = 0;
  Look look;
};

void AddAppear(const Walk& w, const GameObject* obj, State& st) {
  for (auto* a : obj->GetComponents<Appear>()) {
    if (!a->enabled()) continue;
    st.look.alpha *= a->Alpha(w.now);
    st.look.off += a->Offset(w.now) * st.layout.scale;
  }
}

void AddControlLook(const Walk& w, const GameObject* obj, State& st) {
  const Selectable* s = nullptr;
  for (auto* c : obj->GetComponents<Selectable>())
    if (c->enabled() && c->IsInteractable()) s = c;
  if (!s) return;
  const bool focused = w.events && w.events->focusVisible() && w.events->currentSelectedGameObject() == obj;
  float scale = 1;
  // Held wins over focus, and focus over hover. Lift and shade are both set, since the inherited
  // look may hold a parent's values.
  if (s->IsHeldDown()) {
    scale = kPressScale;
    st.look.lift = 0;
    st.look.shade = kPressShade;
  } else if (focused || s->IsHovered()) {
    scale = focused ? kFocusScale : 1.f;
    st.look.lift = focused ? kFocusLift : kHoverLift;
    st.look.shade = 1;
  } else {
    // An inherited target stays in force here, as it may be a graphic further down.
    return;
  }
  st.look.target = s->TargetGraphic();
  if (scale != 1) {
    Vec3 c[4];
    ui_layout::Corners(st.layout, c);
    // ScaleAbout works on drawn points, so the centre goes through Place first.
    st.look.ScaleAbout(Vec2(st.look.Place((c[0] + c[2]) * 0.5f)), scale);
  }
}

void Visit(Walk& w, GameObject* obj, State st) {
  if (!obj->activeSelf()) return;
  for (auto* c : obj->GetComponents<Canvas>()) {
    if (!c->enabled()) return;
    if (c != w.root && c->overrideSorting) {
      w.batches.push_back({c->sortingOrder, {}});
      st.batch = w.batches.size() - 1;
    }
  }
  for (auto* g : obj->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // A non-blocking group turns off hits for what lies below it, until a group with
    // ignoreParentGroups starts afresh.
    st.blocks = g->ignoreParentGroups ? g->blocksRaycasts : (st.blocks && g->blocksRaycasts);
  }
  const Mask* mask = nullptr;
  for (auto* m : obj->GetComponents<Mask>())
    if (m->enabled()) mask = m;
  const Outline* outline = nullptr;
  for (auto* o : obj->GetComponents<Outline>())
    if (o->enabled()) outline = o;
  const bool shown = w.forDisplay && !st.layout.worldSpace;
  if (shown) {
    AddAppear(w, obj, st);
    AddControlLook(w, obj, st);
  }

  for (auto* g : obj->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    // The mask still clips the children below when its graphic is hidden.
    if (mask && !mask->showMaskGraphic) continue;
    UiDrawItem item;
    item.graphic = g;
    item.image = dynamic_cast<const Image*>(g);
    item.text = dynamic_cast<const Text*>(g);
    if (item.text) {
      item.shownText = &w.display.Shown(item.text->text);
      item.textScale = w.display.scale;
    }
    item.outline = outline;
    item.canvas = w.root;
    item.worldSpace = st.layout.worldSpace;
    ui_layout::Corners(st.layout, item.corners);
    item.localRect = st.layout.rect;
    item.scale = st.layout.scale;
    item.color = g->EffectiveColor();
    if (shown) {
      for (Vec3& c : item.corners) c = st.look.Place(c);
      item.color = st.look.Paint(g, item.color);
    }
    item.clipped = st.clip.has_value();
    if (st.clip) item.clip = *st.clip;
    item.raycastTarget = g->raycastTarget && st.blocks;
    item.sortingOrder = w.batches[st.batch].order;
    w.batches[st.batch].items.push_back(item);
  }
  // Set after the object's own graphics, so a mask clips its children and not itself. A rotated
  // mask clips to the upright box around its corners.
  if (mask && !st.layout.worldSpace) {
    Vec3 c[4];
    ui_layout::Corners(st.layout, c);
    if (shown)
      for (Vec3& p : c) p = st.look.Place(p);
    Rect r = Bounds(c);
    st.clip = st.clip ? Intersect(*st.clip, r) : r;
  }
  for (GameObject* child : obj->transform().children()) {
    State cs = st;
    cs.layout = ui_layout::ChildLayout(st.layout, child);
    Visit(w, child, cs);
  }
}

void FindRoots(GameObject* obj, Vec2 screen, std::vector<Batch>& batches, const Walk& base) {
  if (!obj->activeSelf()) return;
  // The search ends at a root canvas; canvases nested in it are met by Visit.
  if (Canvas* c = ui_layout::RootCanvasOf(obj)) {
    if (!c->enabled()) return;
    batches.push_back({c->sortingOrder, {}});
    Walk w = base;
    w.root = c;
    State st;
    st.layout = ui_layout::RootLayout(obj, screen);
    st.batch = batches.size() - 1;
    Visit(w, obj, st);
    return;
  }
  for (GameObject* child : obj->transform().children()) FindRoots(child, screen, batches, base);
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

std::vector<UiDrawItem> CollectUiDrawList(Engine& engine, Vec2 screen, UiListUse use) {
  ui_layout::SyncTransforms(engine, screen, false);  // only what shows is drawn
  std::vector<Batch> batches;
  TextDisplay& display = engine.Service<TextDisplay>();
  display.Trim();  // the last frame's draw list is gone
  Walk base{batches, nullptr, display};
  if (use == UiListUse::Display) {
    base.forDisplay = true;
    base.now = engine.time().unscaledTime;
    base.events = &engine.Service<EventSystem>();
  }
  for (GameObject* root : engine.Roots()) FindRoots(root, screen, batches, base);
  // Stability matters: a nested batch is pushed after its root's, so at equal order it draws over
  // the whole root batch.
  std::stable_sort(batches.begin(), batches.end(),
                   [](const Batch& a, const Batch& b) { return a.order < b.order; });
  std::vector<UiDrawItem> out;
  for (auto& b : batches)
    for (auto& i : b.items) out.push_back(i);
  return out;
}

bool UiItemContains(const UiDrawItem& item, Vec2 p) {
  if (item.clipped && !item.clip.Contains(p)) return false;
  // Inside the convex quad when on the same side of all four edges.
  int sign = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = Vec2(item.corners[i]), b = Vec2(item.corners[(i + 1) % 4]);
    float c = Cross(b - a, p - a);
    // A point on an edge's line takes no side, so the border counts as inside.
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  // No side from any edge means a collapsed quad, which is hit only at its first corner.
  return sign != 0 || Vec2(item.corners[0]) == p;
}

}  // namespace eng
