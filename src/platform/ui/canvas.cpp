/*
 * Keeps a process-wide list of canvases and answers questions about scale, sorting and visibility
 * by walking up the parent transforms. Group queries climb the same way from an object, folding in
 * the setting of each enabled group until something ends the walk. Results are worked out on each
 * call, so they follow the hierarchy as it stands.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"

namespace eng {

namespace {
// Never freed: canvases of an engine that outlives static destruction can still leave it.
std::vector<Canvas*>& Registry() {
  static auto* all = new std::vector<Canvas*>;
  return *all;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::VisitFields(FieldVisitor& v) {
  v.Visit("renderMode", renderMode);
  v.Visit("sortingOrder", sortingOrder);
  v.Visit("overrideSorting", overrideSorting);
  // The size travels through a temporary Vec3 and is copied back afterwards, so a visitor that
  // writes also takes effect.
  Vec3 ref{referenceResolution, 0};
  v.Visit("referenceResolution", ref);
  referenceResolution = Vec2(ref);
  v.Visit("matchWidthOrHeight", matchWidthOrHeight);
}

// Every scene with UI gets the event system, which also keeps UI transforms laid out.
void Canvas::OnCreate() { engine().Service<EventSystem>(); }

float Canvas::ScaleFactor(int screenW, int screenH) const {
  if (renderMode == RenderMode::WorldSpace) return 1;
  // A size of zero or less has no usable logarithm, so the canvas stays unscaled.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenW <= 0 || screenH <= 0) return 1;
  // Interpolated in log space, so halving the width and doubling the height cancel out.
  float logW = std::log2(float(screenW) / referenceResolution.x);
  float logH = std::log2(float(screenH) / referenceResolution.y);
  // With a 1920x1080 reference on a 3840x1080 screen the logs are 1 and 0: Expand gives 1, while a
  // match of 0.5 gives 2^0.5, about 1.41.
  if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logW, logH));
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
  auto& in = engine().Service<InputSystem>();
  return ScaleFactor(in.screenWidth(), in.screenHeight());
}

bool Canvas::isRootCanvas() const {
  for (auto* p = transform().parent(); p; p = p->parent())
    if (p->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (auto* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

int Canvas::EffectiveSortingOrder() const {
  if (overrideSorting || isRootCanvas()) return sortingOrder;
  // The nearest canvas above answers for itself, so the recursion climbs until one overrides or is
  // the root.
  for (auto* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->gameObject()->GetComponent<Canvas>()) return c->EffectiveSortingOrder();
  return sortingOrder;
}

bool Canvas::IsVisible() const {
  if (!enabled() || !gameObject() || !gameObject()->activeInHierarchy()) return false;
  for (auto* p = transform().parent(); p; p = p->parent())
    for (auto* c : p->gameObject()->GetComponents<Canvas>())
      if (!c->enabled()) return false;
  return true;
}

void CanvasGroup::VisitFields(FieldVisitor& v) {
  v.Visit("alpha", alpha);
  v.Visit("interactable", interactable);
  v.Visit("blocksRaycasts", blocksRaycasts);
  v.Visit("ignoreParentGroups", ignoreParentGroups);
}

namespace {
// Visits enabled groups from obj upwards until f returns false or a group ignores its parents.
// That group itself still counts.
template <class F>
void ForGroups(const GameObject* obj, F&& f) {
  for (const Transform* t = &obj->transform(); t; t = t->parent()) {
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!f(*g)) return;
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* obj) {
  float a = 1;
  // Factors multiply: 0.5 on a panel and 0.5 on its parent give 0.25.
  ForGroups(obj, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject* obj) {
  bool ok = true;
  // Returning ok ends the walk at the first group that refuses.
  ForGroups(obj, [&](const CanvasGroup& g) {
    if (!g.interactable) ok = false;
    return ok;
  });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* obj) {
  bool ok = true;
  ForGroups(obj, [&](const CanvasGroup& g) {
    if (!g.blocksRaycasts) ok = false;
    return ok;
  });
  return ok;
}

}  // namespace eng
