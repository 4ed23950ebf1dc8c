#pragma once
// Rail cameras: a cart rides a SmoothPath, virtual cameras (usually children of carts) say
// where a camera should be and what it looks at, and a camera brain moves a real Camera to
// the live virtual camera (the enabled one with the highest priority) every frame.
//
// Order within a frame: the CameraRigSystem runs late in the Advance phase, after creatures,
// tweens and agents have moved: first every cart moves, then every brain places its camera.
// OnLateUpdate hooks and the renderer therefore see the camera where it is drawn from.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/system.h"
#include "platform/visual/camera.h"

namespace eng {

class SmoothPath;

class DollyCart : public Component {
  ENG_COMPONENT(DollyCart)
 public:
  Ref<SmoothPath> path;
  float speed = 0;           // world units per second along the path
  float position = 0;        // distance along the path
  bool useRealTime = false;  // ride on real time instead of game time (ignores slow motion)
  bool orientToPath = true;

  // Moves the cart to its position on the path now.
  void Place();
  void Step(double gameDt, double realDt);

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

struct CameraPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60;
};

class VirtualCamera : public Component {
  ENG_COMPONENT(VirtualCamera)
 public:
  int priority = 10;
  float fieldOfView = 60;
  Ref<GameObject> lookAt;  // aim at this object's position
  Ref<GameObject> follow;  // stand at this object's position + followOffset (world axes)
  Vec3 followOffset{0};

  void LookAt(Transform* target);
  void Follow(Transform* target);
  // Where a camera driven by this one stands and faces now.
  CameraPose State() const;
  // Enabled, on an active object that is not being destroyed.
  bool Usable() const;
  // Order of the last enable, for ties in priority (the most recent wins).
  std::uint64_t activation() const { return activation_; }

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t activation_ = 0;
};

class CameraBrain : public Component {
  ENG_COMPONENT(CameraBrain)
 public:
  Ref<Camera> outputCamera;  // the Camera on this object when not set
  float defaultBlend = 0;    // real seconds to blend from one live camera to the next; 0 cuts

  // The virtual camera the brain shows now (null when none is usable).
  VirtualCamera* ActiveVirtualCamera() const;
  // Places the output camera; called by the CameraRigSystem.
  void UpdateCamera(double realDt);

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<VirtualCamera> live_;
  CameraPose blendFrom_;
  float blendLeft_ = 0;
  bool hasOutput_ = false;
};

class CameraRigSystem : public System {
 public:
  explicit CameraRigSystem(Engine& e) : engine_(e) {}
  void Add(DollyCart* c);
  void Remove(DollyCart* c);
  void Add(VirtualCamera* v);
  void Remove(VirtualCamera* v);
  void Add(CameraBrain* b);
  void Remove(CameraBrain* b);
  // The usable virtual camera with the highest priority (ties: the most recently enabled).
  VirtualCamera* LiveCamera() const;
  std::uint64_t NextActivation() { return ++activations_; }

  void Advance(double dt) override;
  int Order() const override { return 900; }

 private:
  Engine& engine_;
  std::vector<Ref<DollyCart>> carts_;
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::uint64_t activations_ = 0;
};

}  // namespace eng
