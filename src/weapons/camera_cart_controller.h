#pragma once
// A bullet-time camera cart: rides a rail and, when told to, keeps its camera on a target.
#include "platform/animation/camera_rig.h"
#include "platform/animation/smooth_path.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class CameraCartController : public eng::Component {
  ENG_COMPONENT(CameraCartController)
 public:
  bool followTarget = true;
  eng::Ref<eng::DollyCart> cart;               // on the same object
  eng::Ref<eng::VirtualCamera> virtualCamera;  // in its children

  void OnCreate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // speed 0 keeps the cart's own speed.
  void InitDolly(eng::SmoothPath* dollyTrack, eng::Transform* target, float speed);
};
