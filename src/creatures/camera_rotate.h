#pragma once
// Orbits its object about the world's vertical axis through a target (menu backdrops, cut
// scenes), on game time; stays still on a low-end device.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

// Turns `t` about the vertical axis through `pivot` by `degrees`, carrying its facing along.
void OrbitAbout(eng::Transform& t, const eng::Vec3& pivot, float degrees);

class CameraRotate : public eng::Component {
  ENG_COMPONENT(CameraRotate)
 public:
  eng::Ref<eng::GameObject> target;
  float speed = 20;  // degrees per second

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
