#pragma once
// A creature's marker on the minimap. The radar draws a blip for every marker whose active
// flag is set; the flag goes off when the creature dies, and every marker switches itself off
// in Campaign mode.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/system.h"
#include "weapons/creature_parts.h"

class MapMarker : public eng::Component, public CreatureMarker {
  ENG_COMPONENT(MapMarker)
 public:
  bool isActive = true;
  eng::Vec4 color{0.95f, 0.25f, 0.2f, 1};
  float size = 14;  // blip side, canvas units

  void Set_isActive(bool on) override { isActive = on; }

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(eng::FieldVisitor& v) override;
};

// The markers of the scene, kept for the radar so it need not search the scene every frame.
class MapMarkerRegistry : public eng::System {
 public:
  void Add(MapMarker* m);
  void Remove(MapMarker* m);
  // Live markers, in registration order (destroyed ones already gone).
  std::vector<MapMarker*> Markers();
  void SceneUnloading() override { markers_.clear(); }

 private:
  std::vector<eng::Ref<MapMarker>> markers_;
};
