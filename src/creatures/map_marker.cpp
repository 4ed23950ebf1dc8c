/*
 * Enters each marker in the shared registry while it is enabled; isActive plays no part here and
 * is left for the radar to test.
 */
#include "creatures/map_marker.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "state/progress_store.h"

void MapMarker::OnStart() {
  if (store::Flag(keys::CampaignMode)) isActive = false;
}

void MapMarker::OnEnable() { engine().Service<MapMarkerRegistry>().Add(this); }

void MapMarker::OnDisable() { engine().Service<MapMarkerRegistry>().Remove(this); }

void MapMarker::VisitFields(eng::FieldVisitor& v) {
  v.Visit("isActive", isActive);
  v.Visit("color", color);
  v.Visit("size", size);
}

void MapMarkerRegistry::Add(MapMarker* m) {
  // A repeated Add keeps the marker's first position in the order.
  for (auto& r : markers_)
    if (r.get() == m) return;
  markers_.emplace_back(m);
}

void MapMarkerRegistry::Remove(MapMarker* m) {
  // Drops dead references along with m.
  markers_.erase(
      std::remove_if(markers_.begin(), markers_.end(), [&](auto& r) { return !r || r.get() == m; }),
      markers_.end());
}

std::vector<MapMarker*> MapMarkerRegistry::Markers() {
  std::vector<MapMarker*> out;
  out.reserve(markers_.size());
  bool stale = false;
  for (auto& r : markers_) {
    if (MapMarker* m = r.get())
      out.push_back(m);
    else
      stale = true;
  }
  // Purged after the loop, since erasing inside it would invalidate its iterators. The caller gets
  // a separate list, which later Add or Remove calls do not disturb.
  if (stale)
    markers_.erase(std::remove_if(markers_.begin(), markers_.end(), [](auto& r) { return !r; }),
                   markers_.end());
  return out;
}
