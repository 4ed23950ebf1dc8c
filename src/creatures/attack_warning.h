#pragma once
// Tells the player where the creatures hunting him are, since a bite from off screen kills in
// seconds: an arrow at the screen edge towards each one out of view, a growl from its side
// when it starts the hunt, and a red flash along the screen edges at the level's first bite.
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

class WayPointScript;

namespace eng {
class Transform;
}

class AttackWarning : public eng::Component {
  ENG_COMPONENT(AttackWarning)
 public:
  // Arrows (the sprite points down as drawn), anchored at the screen's centre; unused ones are hidden.
  std::vector<eng::Ref<eng::RectTransform>> markers;
  eng::Vec2 edge{760, 400};  // the ellipse the arrows ride on, in canvas units from the centre
  // The flash: bars along the screen edges, faded out over flashSeconds.
  std::vector<eng::Ref<eng::Image>> flash;
  float flashSeconds = 1.5f;
  float flashAlpha = 0.7f;
  eng::Ref<eng::AudioSource> growlSource;
  std::string growl = "growl";  // the sound bank's clip

  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Where a point lies for a camera: its bearing in degrees (0 ahead, 90 to the right,
  // 180 behind) and whether it is inside the view.
  struct Bearing {
    float degrees = 0;
    bool inView = false;
  };
  static Bearing BearingOf(const eng::Transform& camera, float verticalFov, float aspect,
                           const eng::Vec3& point);

 private:
  void PlaceMarkers(const std::vector<WayPointScript*>& hunters);
  void Growl(const std::vector<WayPointScript*>& hunters);
  void Flash(bool bitten);
  std::vector<eng::Ref<WayPointScript>> hunting_;  // the hunters of the last frame
  bool flashed_ = false;
  double flashLeft_ = 0;
};
