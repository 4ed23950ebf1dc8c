#include "platform/render/ui_layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/render/ui_text_fit.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/shine_effect.h"
#include "platform/ui/ui_draw.h"
#include "platform/visual/camera.h"
#include "platform/visual/utf8.h"

namespace eng {

namespace {

// Below this opacity an element neither counts as shown nor hides what is under it.
constexpr float kSeen = 0.2f;
// Overlaps thinner than this many pixels are anti-aliasing, not a fault.
constexpr float kSlack = 1.5f;

enum class Role { Text, Button, Cover };

struct Element {
  const GameObject* object;
  Role role;
  Rect rect;     // screen pixels, y up; a text's is where its letters are
  double order;  // draw order: larger is drawn later, on top
  std::string text;
  bool seen = true;  // false: an invisible pane that only stops the pointer
};

Rect Bounds(const Vec3* c, int n) {
  Vec2 mn{c[0]}, mx{c[0]};
  for (int i = 1; i < n; ++i) mn = glm::min(mn, Vec2(c[i])), mx = glm::max(mx, Vec2(c[i]));
  return Rect::MinMax(mn, mx);
}

Rect Intersect(const Rect& a, const Rect& b) {
  Vec2 mn = glm::max(a.min(), b.min()), mx = glm::min(a.max(), b.max());
  return Rect::MinMax(mn, glm::max(mn, mx));
}

bool Meets(const Rect& a, const Rect& b) {
  Rect i = Intersect(a, b);
  return i.width > kSlack && i.height > kSlack;
}

bool Empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

bool Within(const GameObject* o, const GameObject* ancestor) {
  for (const Transform* t = &o->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

// A highlight's band of light sweeps over its tile's labels on purpose, and only for a moment.
bool IsShineBand(const GameObject* o) {
  const Transform* parent = o->transform().parent();
  return parent && o->name == "Shine" && parent->gameObject()->GetComponent<ShineEffect>();
}

// A lock or cover laid exactly over its own tile dims the tile's labels on purpose: it says the
// tile is closed. Only the tile's own content counts as meant to be under it.
bool IsVeil(const UiDrawItem& item, const Rect& rect, int width, int height) {
  const Transform* parent = item.graphic->gameObject()->transform().parent();
  auto* prt = parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
  if (!item.image || !prt) return false;
  const Rect p = prt->ScreenRect(width, height);
  return std::abs(p.x - rect.x) < 1 && std::abs(p.y - rect.y) < 1 && std::abs(p.width - rect.width) < 1 &&
         std::abs(p.height - rect.height) < 1;
}

// Where a text's letters land on the screen, and whether it fits its box.
bool PlaceText(GlyphAtlas& atlas, const UiDrawItem& item, Element& el, UiTextFit& fit) {
  const Text& t = *item.text;
  const float w = item.localRect.width, h = item.localRect.height;
  el.text = item.shownText ? *item.shownText : t.text;
  if (w <= 0 || h <= 0 || el.text.empty() || t.fontSize <= 0) return false;
  fit = FitUiText(atlas, t, DecodeUtf8(el.text), item.scale, w, h, item.textScale);
  if (fit.layout.glyphs.empty()) return false;
  const Vec3* c = item.corners;
  const Vec3 right = (c[2] - c[1]) / w, down = (c[0] - c[1]) / h;
  Vec2 mn{1e30f}, mx{-1e30f};
  for (const PlacedGlyph& g : fit.layout.glyphs)
    for (Vec2 p : {Vec2{g.x, g.y}, Vec2{g.x + g.w, g.y + g.h}}) {
      Vec2 s{c[1] + right * p.x + down * p.y};
      mn = glm::min(mn, s), mx = glm::max(mx, s);
    }
  el.rect = Rect::MinMax(mn, mx);
  return true;
}

struct Shot {
  std::vector<Element> elements;
  std::vector<const GameObject*> veils;
  std::vector<UiLayoutFault> faults;
};

void AddFault(Shot& s, UiFault kind, const GameObject* a, const GameObject* b, std::string detail) {
  s.faults.push_back({kind, a, b, std::move(detail)});
}

std::string Px(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.0f,%.0f %.0fx%.0f]", r.x, r.y, r.width, r.height);
  return buf;
}

void Gather(Engine& engine, int width, int height, GlyphAtlas& atlas, Shot& s) {
  const Rect screen{0, 0, float(width), float(height)};
  const auto items = CollectUiDrawList(engine, {float(width), float(height)});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const UiDrawItem& item = items[i];
    if (item.worldSpace) continue;
    if (item.color.a < kSeen) {
      // A clear pane over the whole screen still takes every tap: what is under it is out of play.
      if (item.raycastTarget) {
        Element pane{item.graphic->gameObject(), Role::Cover, Bounds(item.corners, 4), double(i), {}, false};
        if (Intersect(pane.rect, screen).width >= float(width) - 0.5f &&
            Intersect(pane.rect, screen).height >= float(height) - 0.5f)
          s.elements.push_back(std::move(pane));
      }
      continue;
    }
    if (item.image && item.image->type == ImageType::Filled && item.image->ClampedFill() <= 0) continue;
    if (IsShineBand(item.graphic->gameObject())) continue;
    Element el{item.graphic->gameObject(), Role::Cover, Bounds(item.corners, 4), double(i), {}};
    UiTextFit fit;
    if (item.text) {
      if (!PlaceText(atlas, item, el, fit)) continue;
      el.role = Role::Text;
      if (fit.overflows)
        AddFault(s, UiFault::Overflow, el.object, nullptr,
                 "\"" + el.text + "\" needs " + std::to_string(int(fit.layout.width)) + "x" +
                     std::to_string(int(fit.layout.height)) + " of " +
                     std::to_string(int(item.localRect.width)) + "x" +
                     std::to_string(int(item.localRect.height)));
    } else if (el.object->GetComponent<Button>()) {
      el.role = Role::Button;
    } else {
      if (IsVeil(item, el.rect, width, height)) s.veils.push_back(el.object);
    }
    // What a mask hides is not drawn; a list's button is judged by its viewport.
    if (item.clipped) el.rect = Intersect(el.rect, item.clip);
    if (Empty(el.rect)) continue;
    const Rect on = Intersect(el.rect, screen);
    if (el.role == Role::Button && (on.width < el.rect.width - 0.5f || on.height < el.rect.height - 0.5f))
      AddFault(s, UiFault::OffScreen, el.object, nullptr, Px(el.rect));
    s.elements.push_back(std::move(el));
  }
  // 3-D pictures drawn over the canvases up to their sorting order.
  for (Camera* cam : engine.FindObjectsOfType<Camera>()) {
    if (!cam->enabled() || !cam->overUi) continue;
    const Vec4 v = glm::clamp(cam->viewportRect, Vec4(0), Vec4(1));
    Rect r{v.x * float(width), v.y * float(height), v.z * float(width), v.w * float(height)};
    std::size_t after = 0;
    while (after < items.size() && items[after].sortingOrder <= cam->overUiSortingOrder) ++after;
    s.elements.push_back({cam->gameObject(), Role::Cover, r, double(after) - 0.5, {}});
  }
  std::stable_sort(s.elements.begin(), s.elements.end(),
                   [](const Element& a, const Element& b) { return a.order < b.order; });
}

// Whether `b` is a veil over `a`'s own tile, or part of one (the lock's icon on it).
bool UnderItsOwnVeil(const Shot& s, const Element& a, const Element& b) {
  for (const Transform* t = &b.object->transform(); t; t = t->parent())
    for (const GameObject* veil : s.veils)
      if (veil == t->gameObject() && Within(a.object, veil->transform().parent()->gameObject())) return true;
  return false;
}

void Judge(Shot& s, int width, int height) {
  // Only what lies above the last full-screen element is in play.
  std::size_t from = 0;
  for (std::size_t i = 0; i < s.elements.size(); ++i) {
    const Rect& r = s.elements[i].rect;
    if (r.xMin() <= 0.5f && r.yMin() <= 0.5f && r.xMax() >= float(width) - 0.5f &&
        r.yMax() >= float(height) - 0.5f)
      from = i;
  }
  std::vector<UiLayoutFault> kept;
  for (auto& f : s.faults)
    for (std::size_t i = from; i < s.elements.size(); ++i)
      if (s.elements[i].object == f.first) {
        kept.push_back(f);
        break;
      }
  s.faults = std::move(kept);
  for (std::size_t i = from; i < s.elements.size(); ++i) {
    const Element& a = s.elements[i];
    if (a.role == Role::Cover) continue;
    for (std::size_t j = i + 1; j < s.elements.size(); ++j) {
      const Element& b = s.elements[j];
      if (!b.seen || b.object == a.object || Within(b.object, a.object) || !Meets(a.rect, b.rect)) continue;
      if (UnderItsOwnVeil(s, a, b)) continue;
      if (a.role == Role::Text && b.role == Role::Text) {
        AddFault(s, UiFault::Overlap, a.object, b.object, "\"" + a.text + "\" and \"" + b.text + "\"");
      } else if (b.role != Role::Text || a.role == Role::Button) {
        AddFault(s, UiFault::Covered, a.object, b.object, Px(a.rect) + " under " + Px(b.rect));
      }
    }
  }
}

}  // namespace

const char* UiFaultName(UiFault f) {
  switch (f) {
    case UiFault::Overlap:
      return "overlap";
    case UiFault::Covered:
      return "covered";
    case UiFault::Overflow:
      return "overflow";
    case UiFault::OffScreen:
      return "off screen";
  }
  return "?";
}

std::string UiLayoutFault::Describe() const {
  std::string out = std::string(UiFaultName(kind)) + ": " + (first ? first->Path() : "?");
  if (second) out += (kind == UiFault::Covered ? " covered by " : " and ") + second->Path();
  if (!detail.empty()) out += " (" + detail + ")";
  return out;
}

std::vector<UiLayoutFault> CheckUiLayout(Engine& engine, int width, int height, GlyphAtlas& atlas) {
  engine.Service<InputSystem>().SetScreenSize(width, height);
  Shot s;
  Gather(engine, width, height, atlas, s);
  Judge(s, width, height);
  return std::move(s.faults);
}

}  // namespace eng
