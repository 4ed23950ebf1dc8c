#pragma once
// A slow, endless drift of a backdrop camera: it sways a little sideways and up and down and
// turns a few degrees, so a menu's scene never looks like a still picture.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace art {

class CameraDrift : public eng::Component {
  ENG_COMPONENT(CameraDrift)
 public:
  eng::Vec3 sway{0.8f, 0.25f, 0.4f};  // metres each way
  float turn = 4;                     // degrees each way (yaw)
  float period = 40;                  // seconds for one full sway

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override {
    v.Visit("sway", sway);
    v.Visit("turn", turn);
    v.Visit("period", period);
  }
  // The offset from the rest position and the yaw (degrees) `t` seconds into the drift.
  eng::Vec3 OffsetAt(double t) const;
  float YawAt(double t) const;

 private:
  bool started_ = false;
  eng::Vec3 restPosition_{0};
  eng::Quat restRotation_{1, 0, 0, 0};
  double t_ = 0;
};

}  // namespace art
