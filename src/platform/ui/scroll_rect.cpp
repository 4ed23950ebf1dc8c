/*
 * Moves a content rectangle inside a view by drag, wheel, inertia or a normalized position. Bounds
 * are measured in the view's local space, and drags and normalized positions are converted to the
 * content parent's space before they change anchoredPosition. CalculateOffset tells how far a move
 * would leave a gap at an end, and dragging, scrolling and the late update use it to clamp or
 * spring back. While a drag places the content, OnLateUpdate samples its speed, and after release
 * it carries on from that velocity.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout_internal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"

namespace eng {
namespace {

constexpr float kSlack = 0.001f;  // canvas units of overshoot ignored, so resting content stays still

// How far content pulled past an end by `over` shows: less and less the further it goes.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result nears viewSize but never reaches it: in a 100-unit view, a pull of 20 shows about
  // 9.9 and a pull of 100 about 35.5. The sign follows `over`.
  return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target (the usual game-engine smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // A step that would pass the target lands on it with zero velocity, so the spring does not
  // swing. The division needs dt above zero, which OnLateUpdate ensures.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = (out - target) / dt;
  }
  return out;
}

}  // namespace

void ScrollRect::VisitFields(FieldVisitor& v) {
  v.Visit("content", content);
  v.Visit("viewport", viewport);
  v.Visit("horizontal", horizontal);
  v.Visit("vertical", vertical);
  v.Visit("movementType", movementType);
  v.Visit("elasticity", elasticity);
  v.Visit("inertia", inertia);
  v.Visit("decelerationRate", decelerationRate);
  v.Visit("scrollSensitivity", scrollSensitivity);
  Vec3 vel{velocity, 0};
  v.Visit("velocity", vel);
  velocity = Vec2(vel);
  // Read after the fields above, so that the positions reflect any content, viewport or movement
  // type the visitor has just set.
  float h = content ? horizontalNormalizedPosition() : 0;
  float vv = content ? verticalNormalizedPosition() : 0;
  float h0 = h, v0 = vv;
  v.Visit("horizontalNormalizedPosition", h);
  v.Visit("verticalNormalizedPosition", vv);
  // Setting only on a difference keeps a visitor that merely reads from moving the content or
  // calling listeners.
  if (h != h0) SetHorizontalNormalizedPosition(h);
  if (vv != v0) SetVerticalNormalizedPosition(vv);
}

Vec2 ScrollRect::screenSize() const {
  auto& in = engine().Service<InputSystem>();
  return {float(in.screenWidth()), float(in.screenHeight())};
}

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return gameObject()->GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Bounds b;
  RectTransform* v = View();
  if (!v) return b;
  Rect r = ui_layout::LocalRect(v->gameObject(), screenSize());
  b.min = r.min();
  b.max = r.max();
  return b;
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  Bounds b;
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return b;
  Vec2 s = screenSize();
  auto cl = ui_layout::Compute(c->gameObject(), s);
  // Content space goes to screen or world space and from there back into the view's space, so both
  // bounds can be compared even when scales differ.
  Mat4 toView = glm::inverse(ui_layout::LocalToScreen(v->gameObject(), s)) * cl.m;
  const Rect& r = cl.rect;
  Vec2 pts[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  b.min = Vec2(std::numeric_limits<float>::max());
  b.max = Vec2(std::numeric_limits<float>::lowest());
  for (auto& p : pts) {
    Vec2 q = Vec2(toView * Vec4(p, 0, 1));
    b.min = glm::min(b.min, q);
    b.max = glm::max(b.max, q);
  }
  // Content smaller than the view is treated as view-sized around its pivot, so it rests at
  // the end its pivot points to.
  Bounds view = ViewBounds();
  Vec2 excess = view.size() - b.size();
  Vec2 center = b.center();
  Vec2 size = b.size();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0) {
      // In a view from -50 to 50, content from 10 to 50 with pivot 1 has an excess of 60; its
      // centre moves from 30 to 0 and its size becomes 100. It then matches the view exactly and
      // rests at the top.
      center[a] -= excess[a] * (c->pivot[a] - 0.5f);
      size[a] = view.size()[a];
    }
  b.min = center - size * 0.5f;
  b.max = center + size * 0.5f;
  return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset{0, 0};
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds view = ViewBounds(), cb = ContentBounds();
  Vec2 mn = cb.min, mx = cb.max;
  if (horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    // ContentBounds is never smaller than the view beyond rounding, so only one end can show a
    // gap. With the view at 0 to 100 and content at 0 to 300, a delta of 20 leaves a gap of 20 and
    // gives an offset of -20.
    if (mn.x > view.min.x + kSlack)
      offset.x = view.min.x - mn.x;
    else if (mx.x < view.max.x - kSlack)
      offset.x = view.max.x - mx.x;
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    if (mx.y < view.max.y - kSlack)
      offset.y = view.max.y - mx.y;
    else if (mn.y > view.min.y + kSlack)
      offset.y = view.min.y - mn.y;
  }
  return offset;
}

Vec2 ScrollRect::ViewToContentParent(Vec2 d) const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return d;
  auto* parent = c->transform().parent();
  if (!parent) return d;
  Vec2 s = screenSize();
  Mat4 m = glm::inverse(ui_layout::LocalToScreen(parent->gameObject(), s)) *
           ui_layout::LocalToScreen(v->gameObject(), s);
  // w = 0 makes d a displacement: scale and rotation apply, translation does not.
  return Vec2(m * Vec4(d, 0, 0));
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  // An unchanged position returns before the event, so listeners are not called each frame for
  // resting content.
  if (p == c->anchoredPosition) return;
  c->anchoredPosition = p;
  onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::Normalized(int axis) const {
  if (!content.get()) return 0;
  Bounds view = ViewBounds(), cb = ContentBounds();
  float hidden = cb.size()[axis] - view.size()[axis];
  // With nothing hidden there is no range to divide by, so the answer is just one end or the
  // other.
  if (hidden <= 0) return view.min[axis] > cb.min[axis] ? 1.0f : 0.0f;
  // 0 is the left or bottom end. For a view from -50 to 50 and content from -250 to 50, 200 units
  // are hidden and the result is 200 / 200 = 1, the top.
  return (view.min[axis] - cb.min[axis]) / hidden;
}

void ScrollRect::SetNormalized(int axis, float v) {
  RectTransform* c = content.get();
  if (!c) return;
  if (movementType != MovementType::Unrestricted) v = std::clamp(v, 0.0f, 1.0f);
  Bounds view = ViewBounds(), cb = ContentBounds();
  float hidden = cb.size()[axis] - view.size()[axis];
  // The inverse of Normalized: in that same example v = 0.5 wants the content's minimum at -150.
  float wantedMin = view.min[axis] - v * hidden;
  Vec2 d{0, 0};
  d[axis] = wantedMin - cb.min[axis];
  Vec2 delta = ViewToContentParent(d);
  if (std::abs(delta.x) + std::abs(delta.y) < 1e-4f) return;
  // Written directly, since SetContentAnchoredPosition would hold back an axis on which dragging
  // is turned off.
  c->anchoredPosition += delta;
  onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  // A press stops coasting content at once, even if no drag follows.
  velocity = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left || !content.get() || !View()) return;
  Vec2 s = screenSize();
  // Measured from where the pointer went down, so movement made before the drag was recognised
  // still counts.
  pointerStartLocal_ = View()->ScreenToLocal(e.pressPosition, int(s.x), int(s.y));
  contentStartPosition_ = content->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || e.button != PointerButton::Left || !content.get() || !View()) return;
  Vec2 s = screenSize();
  Vec2 local = View()->ScreenToLocal(e.position, int(s.x), int(s.y));
  // Worked out from the start of the drag, not added up per event, so rounding and rubber-band
  // shortening do not build up.
  Vec2 position = contentStartPosition_ + ViewToContentParent(local - pointerStartLocal_);
  Vec2 offset = CalculateOffset(position - content->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    Vec2 viewSize = ViewBounds().size();
    // The offset has already brought the content back to its end; this lets it out again by the
    // shortened amount.
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], viewSize[a]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!content.get()) return;
  Vec2 raw = e.scrollDelta;
  // Wheel away from the user shows what is above; on a sideways list, wheel towards the user
  // goes on to the right.
  Vec2 delta{raw.x, -raw.y};
  if (vertical && !horizontal) {
    // A list that scrolls one way follows the stronger wheel axis, so a sideways wheel also works
    // on a vertical list.
    if (std::abs(raw.x) > std::abs(raw.y)) delta.y = raw.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    delta.x = std::abs(raw.y) > std::abs(raw.x) ? raw.y : raw.x;
    delta.y = 0;
  }
  Vec2 position = content->anchoredPosition + delta * scrollSensitivity * 20.0f;
  // Elastic content is clamped here as well: the wheel stops at the ends and only a drag can pull
  // past them.
  if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
    position += CalculateOffset(position - content->anchoredPosition);
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {0, 0};
  // Without this, the first drag frame after enabling could take a speed from a position sampled
  // before the disable.
  hasPrev_ = false;
}

void ScrollRect::OnLateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = float(engine().time().unscaledDeltaTime);
  // The spring and the speed sample below both divide by dt.
  if (dt <= 0) return;
  Vec2 offset = CalculateOffset({0, 0});
  if (!dragging_ && (offset != Vec2(0) || velocity != Vec2(0))) {
    Vec2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity[a];
        // Both ends of the spring are relative to the current position, so it pulls the content by
        // exactly the remaining gap.
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        // Speeds under one unit per second count as rest; otherwise the tail would keep the
        // content moving for a long time.
        if (std::abs(speed) < 1) speed = 0;
        velocity[a] = speed;
      } else if (inertia) {
        // The rate is the share of speed kept per second, whatever the frame rate: at 0.25, half
        // the speed is left after half a second.
        velocity[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity[a]) < 1) velocity[a] = 0;
        position[a] += velocity[a] * dt;
      } else {
        velocity[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vec2 o = CalculateOffset(position - c->anchoredPosition);
      position += o;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && hasPrev_) {
    Vec2 newVelocity = (c->anchoredPosition - prevPosition_) / dt;
    // Blending evens out jerky pointer input: a 0.02 s frame counts for 0.2, and frames of 0.1 s
    // or longer replace the old velocity. Holding still before release lets the speed fade.
    velocity = glm::mix(velocity, newVelocity, std::min(dt * 10, 1.0f));
  }
  // Sampled after the move and also outside drags, so a new drag's first speed covers one frame
  // only.
  prevPosition_ = c->anchoredPosition;
  hasPrev_ = true;
}

}  // namespace eng
