#pragma once
// The minimap: a radar panel on the heads-up display with one blip per active creature
// marker, placed by the creature's offset from the player and turned with the player's view
// (up on the radar is where the player looks). Switches itself off in Campaign mode.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class MinimapRadar : public eng::Component {
  ENG_COMPONENT(MinimapRadar)
 public:
  eng::Ref<eng::GameObject> center;  // what the radar is centred on; the main camera when unset
  float range = 120;                 // metres from the centre to the rim
  float radius = 110;                // rim radius, canvas units
  eng::Ref<eng::GameObject> blips;   // parent of the blip images (this object when unset)
  bool isActive = true;

  void OnStart() override;
  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Blips drawn after the last update.
  int shownCount() const { return shown_; }
  // Where a world offset from the centre lands on the radar (canvas units from its middle),
  // for a view turned by `yawDegrees`; clamped to the rim.
  eng::Vec2 Place(const eng::Vec3& offset, float yawDegrees) const;

 private:
  eng::Image* Blip(std::size_t i);
  std::vector<eng::Ref<eng::Image>> pool_;
  int shown_ = 0;
};
