#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <optional>

#include "layout_internal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text_display.h"

namespace eng {
namespace {

struct Batch {
  int order;
  std::vector<UiDrawItem> items;
};

struct Walk {
  std::vector<Batch>& batches;
  const Canvas* root;
  TextDisplay& display;
};

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 mn = glm::max(a.min(), b.min()), mx = glm::min(a.max(), b.max());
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

struct State {
  ui_layout::Layout layout;
  bool blocks = true;
  std::optional<Rect> clip;
  std::size_t batch = 0;
};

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
    st.blocks = g->ignoreParentGroups ? g->blocksRaycasts : (st.blocks && g->blocksRaycasts);
  }
  const Mask* mask = nullptr;
  for (auto* m : obj->GetComponents<Mask>())
    if (m->enabled()) mask = m;
  const Outline* outline = nullptr;
  for (auto* o : obj->GetComponents<Outline>())
    if (o->enabled()) outline = o;

  for (auto* g : obj->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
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
    item.clipped = st.clip.has_value();
    if (st.clip) item.clip = *st.clip;
    item.raycastTarget = g->raycastTarget && st.blocks;
    item.sortingOrder = w.batches[st.batch].order;
    w.batches[st.batch].items.push_back(item);
  }
  if (mask && !st.layout.worldSpace) {
    Vec3 c[4];
    ui_layout::Corners(st.layout, c);
    Rect r = Bounds(c);
    st.clip = st.clip ? Intersect(*st.clip, r) : r;
  }
  for (GameObject* child : obj->transform().children()) {
    State cs = st;
    cs.layout = ui_layout::ChildLayout(st.layout, child);
    Visit(w, child, cs);
  }
}

void FindRoots(GameObject* obj, Vec2 screen, std::vector<Batch>& batches, TextDisplay& display) {
  if (!obj->activeSelf()) return;
  if (Canvas* c = ui_layout::RootCanvasOf(obj)) {
    if (!c->enabled()) return;
    batches.push_back({c->sortingOrder, {}});
    Walk w{batches, c, display};
    State st;
    st.layout = ui_layout::RootLayout(obj, screen);
    st.batch = batches.size() - 1;
    Visit(w, obj, st);
    return;
  }
  for (GameObject* child : obj->transform().children()) FindRoots(child, screen, batches, display);
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

std::vector<UiDrawItem> CollectUiDrawList(Engine& engine, Vec2 screen) {
  ui_layout::SyncTransforms(engine, screen, false);  // only what shows is drawn
  std::vector<Batch> batches;
  TextDisplay& display = engine.Service<TextDisplay>();
  display.Trim();  // the last frame's draw list is gone
  for (GameObject* root : engine.Roots()) FindRoots(root, screen, batches, display);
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
    if (c == 0) continue;
    int s = c > 0 ? 1 : -1;
    if (sign == 0)
      sign = s;
    else if (s != sign)
      return false;
  }
  return sign != 0 || Vec2(item.corners[0]) == p;
}

}  // namespace eng
