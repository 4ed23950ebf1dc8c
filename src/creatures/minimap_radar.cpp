/*
 * Redraws the radar late in each frame from the markers in MapMarkerRegistry. OnLateUpdate takes
 * the centre's position and yaw, lets Place convert each offset to panel coordinates and Blip
 * supply an image for it. Images are pooled and reused by index, so a blip belongs to a marker for
 * one update only.
 */
#include "creatures/minimap_radar.h"

#include <cmath>

#include "creatures/map_marker.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual/camera.h"
#include "state/progress_store.h"

void MinimapRadar::OnStart() {
  if (store::Flag(keys::CampaignMode)) {
    isActive = false;
    gameObject()->SetActive(false);
  }
}

eng::Vec2 MinimapRadar::Place(const eng::Vec3& offset, float yawDegrees) const {
  const float yaw = glm::radians(yawDegrees);
  // At yaw 0 the view runs along +z. Both axes have no y part, so height differences are ignored.
  const eng::Vec3 forward{std::sin(yaw), 0, std::cos(yaw)};
  const eng::Vec3 right{std::cos(yaw), 0, -std::sin(yaw)};
  eng::Vec2 p{glm::dot(offset, right), glm::dot(offset, forward)};
  // With range 120 and radius 110, a creature 60 m along +x seen at yaw 90 lands at (0, 55),
  // straight up. A range of zero or less puts it in the middle.
  p *= range > 0 ? radius / range : 0.0f;
  const float len = glm::length(p);
  // Shortens the vector but keeps its direction: 240 m would give 220 and is drawn at 110.
  if (len > radius) p *= radius / len;
  return p;
}

eng::Image* MinimapRadar::Blip(std::size_t i) {
  // Fills every slot up to i, so asking for slot 2 of an empty pool creates three images.
  while (pool_.size() <= i) {
    eng::GameObject* parent = blips ? blips.get() : gameObject();
    eng::GameObject* o = engine().CreateObject("blip_" + std::to_string(pool_.size()), parent);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->sizeDelta = {14, 14};
    auto* img = o->AddComponent<eng::Image>();
    img->sprite = "blip";
    img->raycastTarget = false;
    pool_.emplace_back(img);
  }
  return pool_[i].get();
}

void MinimapRadar::OnLateUpdate() {
  eng::GameObject* c = center.get();
  if (!c) {
    eng::Camera* cam = eng::Camera::main();
    c = cam ? cam->gameObject() : nullptr;
  }
  std::size_t n = 0;
  if (c && isActive) {
    const eng::Vec3 here = c->transform().position();
    const float yaw = c->transform().eulerAngles().y;
    for (MapMarker* m : engine().Service<MapMarkerRegistry>().Markers()) {
      if (!m->isActive || !m->isActiveAndEnabled()) continue;
      eng::Image* img = Blip(n++);
      if (!img) continue;
      auto* rt = img->gameObject()->GetComponent<eng::RectTransform>();
      rt->anchoredPosition = Place(m->transform().position() - here, yaw);
      rt->sizeDelta = {m->size, m->size};
      img->color = m->color;
      img->SetEnabled(true);
    }
  }
  shown_ = int(n);
  // Slots beyond this frame's count still show old blips: after five markers and now three, slots
  // 3 and 4 go off. Without a centre, n is 0 and all go off.
  for (std::size_t i = n; i < pool_.size(); ++i)
    if (auto* img = pool_[i].get()) img->SetEnabled(false);
}

void MinimapRadar::VisitFields(eng::FieldVisitor& v) {
  v.Visit("center", center);
  v.Visit("range", range);
  v.Visit("radius", radius);
  v.Visit("blips", blips);
  v.Visit("isActive", isActive);
  v.Visit("shown", shown_);
}
