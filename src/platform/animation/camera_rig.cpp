/*
 * Moves carts along paths and drives real cameras from virtual ones. Components register with
 * CameraRigSystem when enabled; its Advance steps the carts, then lets each brain ask LiveCamera
 * for the winning virtual camera and copy that camera's State to the output camera. Brains ask the
 * same system, so they all follow the same virtual camera, but each keeps its own blend. Carts
 * must move first, or a virtual camera riding on one would be shown a frame behind.
 */
#include "platform/animation/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/ease.h"
#include "platform/animation/smooth_path.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace eng {

// ---- DollyCart

void DollyCart::Place() {
  SmoothPath* p = path.get();
  if (!p) return;
  // The result is stored back, so the next Step adds to the standardized distance and not to an
  // ever-growing sum.
  position = p->StandardizeDistance(position);
  transform().SetPosition(p->EvaluatePosition(position));
  if (orientToPath) transform().SetRotation(p->EvaluateOrientation(position));
}

void DollyCart::Step(double gameDt, double realDt) {
  // Without a path the distance stands still too, so a path assigned later starts from the stored
  // position.
  if (!path) return;
  position += speed * float(useRealTime ? realDt : gameDt);
  Place();
}

void DollyCart::VisitFields(FieldVisitor& v) {
  v.Visit("path", path);
  v.Visit("speed", speed);
  v.Visit("position", position);
  v.Visit("useRealTime", useRealTime);
  v.Visit("orientToPath", orientToPath);
}

void DollyCart::OnEnable() { engine().Service<CameraRigSystem>().Add(this); }
void DollyCart::OnDisable() {
  if (auto* s = engine().FindService<CameraRigSystem>()) s->Remove(this);
}

// ---- VirtualCamera

void VirtualCamera::LookAt(Transform* target) { lookAt = target ? target->gameObject() : nullptr; }
void VirtualCamera::Follow(Transform* target) { follow = target ? target->gameObject() : nullptr; }

CameraPose VirtualCamera::State() const {
  CameraPose pose;
  const Transform& t = transform();
  pose.position = follow ? follow->transform().position() + followOffset : t.position();
  pose.rotation = t.rotation();
  if (GameObject* target = lookAt.get()) {
    // Aims from the pose being built, which may already be the followed position, and not from
    // this object's own transform.
    Vec3 d = target->transform().position() - pose.position;
    // A target practically at the camera gives no direction to look in, so the object's own
    // rotation is kept.
    if (glm::length(d) > 1e-5f) pose.rotation = LookRotation(d, kUp);
  }
  pose.fieldOfView = fieldOfView;
  return pose;
}

bool VirtualCamera::Usable() const {
  GameObject* o = gameObject();
  return o && isActiveAndEnabled() && o->activeInHierarchy() && !o->destroying();
}

void VirtualCamera::VisitFields(FieldVisitor& v) {
  v.Visit("priority", priority);
  v.Visit("fieldOfView", fieldOfView);
  v.Visit("lookAt", lookAt);
  v.Visit("follow", follow);
  v.Visit("followOffset", followOffset);
}

void VirtualCamera::OnEnable() {
  auto& sys = engine().Service<CameraRigSystem>();
  // A fresh number on each enable makes this camera win ties against those enabled earlier.
  activation_ = sys.NextActivation();
  sys.Add(this);
}
void VirtualCamera::OnDisable() {
  if (auto* s = engine().FindService<CameraRigSystem>()) s->Remove(this);
}

// ---- CameraBrain

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
  auto* sys = engine().FindService<CameraRigSystem>();
  return sys ? sys->LiveCamera() : nullptr;
}

// t = 0 gives a and t = 1 gives b; a field of view going from 60 to 40 is 55 at t = 0.25. Rotation
// uses slerp so that it turns along the arc.
static CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
  CameraPose m;
  m.position = a.position + (b.position - a.position) * t;
  m.rotation = glm::slerp(a.rotation, b.rotation, t);
  m.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
  return m;
}

void CameraBrain::UpdateCamera(double realDt) {
  Camera* cam = outputCamera.get();
  if (!cam) cam = gameObject()->GetComponent<Camera>();
  VirtualCamera* vc = ActiveVirtualCamera();
  // With no usable virtual camera the output camera stays where it was, and live_ is left as it
  // is.
  if (!cam || !vc) return;
  CameraPose target = vc->State();
  if (vc != live_.get()) {
    // A new live camera: blend from where the output camera is, or cut on the first frame.
    if (hasOutput_ && defaultBlend > 0) {
      // Reads the camera's pose before this frame writes it. A switch in the middle of a blend
      // therefore starts from the mixed pose on screen, without a jump, and runs for the full
      // defaultBlend again.
      Transform& t = cam->transform();
      blendFrom_ = {t.position(), t.rotation(), cam->fieldOfView};
      blendLeft_ = defaultBlend;
    } else {
      blendLeft_ = 0;
    }
    live_ = vc;
  }
  CameraPose out = target;
  if (blendLeft_ > 0) {
    // The switching frame already uses up its own time: with defaultBlend 2 and realDt 0.5,
    // blendLeft_ becomes 1.5 and the ease gets 0.25. The target is read anew each frame, so the
    // blend ends on a moving camera's current pose.
    blendLeft_ = std::max(0.0f, blendLeft_ - float(realDt));
    float t = ApplyEase(Ease::InOutSine, 1 - blendLeft_ / defaultBlend);
    out = Mix(blendFrom_, target, t);
  }
  Transform& t = cam->transform();
  t.SetPosition(out.position);
  t.SetRotation(out.rotation);
  cam->fieldOfView = out.fieldOfView;
  hasOutput_ = true;
}

void CameraBrain::VisitFields(FieldVisitor& v) {
  v.Visit("outputCamera", outputCamera);
  v.Visit("defaultBlend", defaultBlend);
  VirtualCamera* vc = live_.get();
  v.VisitObject("liveCamera", vc ? vc->gameObject() : nullptr);  // read only
}

void CameraBrain::OnEnable() {
  // Each time the brain comes on it starts with a cut, not a blend from a stale pose.
  live_ = nullptr;
  // With this false, the next UpdateCamera takes the cut branch whatever defaultBlend is.
  hasOutput_ = false;
  blendLeft_ = 0;
  engine().Service<CameraRigSystem>().Add(this);
}
void CameraBrain::OnDisable() {
  if (auto* s = engine().FindService<CameraRigSystem>()) s->Remove(this);
}

// ---- CameraRigSystem

template <class T>
static void AddOnce(std::vector<Ref<T>>& list, T* c) {
  for (auto& r : list)
    if (r.get() == c) return;
  list.emplace_back(c);
}
template <class T>
static void RemoveFrom(std::vector<Ref<T>>& list, T* c) {
  std::erase_if(list, [c](const Ref<T>& r) { return !r || r.get() == c; });
}

void CameraRigSystem::Add(DollyCart* c) { AddOnce(carts_, c); }
void CameraRigSystem::Remove(DollyCart* c) { RemoveFrom(carts_, c); }
void CameraRigSystem::Add(VirtualCamera* v) { AddOnce(cameras_, v); }
void CameraRigSystem::Remove(VirtualCamera* v) { RemoveFrom(cameras_, v); }
void CameraRigSystem::Add(CameraBrain* b) { AddOnce(brains_, b); }
void CameraRigSystem::Remove(CameraBrain* b) { RemoveFrom(brains_, b); }

VirtualCamera* CameraRigSystem::LiveCamera() const {
  VirtualCamera* best = nullptr;
  for (auto& r : cameras_) {
    VirtualCamera* v = r.get();
    if (!v || !v->Usable()) continue;
    // With equal priorities, activation 5 beats activation 3, so the result does not depend on
    // list order.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activation() > best->activation()))
      best = v;
  }
  return best;
}

void CameraRigSystem::Advance(double dt) {
  double real = engine_.time().unscaledDeltaTime;
  // The loops run over copies, so an Add or Remove reached from a call cannot invalidate the
  // iteration.
  std::vector<Ref<DollyCart>> carts = carts_;
  for (auto& r : carts)
    if (DollyCart* c = r.get(); c && c->isActiveAndEnabled())
      engine_.SafeCall(c, "DollyCart", [&] { c->Step(dt, real); });
  std::vector<Ref<CameraBrain>> brains = brains_;
  for (auto& r : brains)
    if (CameraBrain* b = r.get(); b && b->isActiveAndEnabled())
      engine_.SafeCall(b, "CameraBrain", [&] { b->UpdateCamera(real); });
  std::erase_if(carts_, [](const Ref<DollyCart>& r) { return !r; });
  std::erase_if(cameras_, [](const Ref<VirtualCamera>& r) { return !r; });
  std::erase_if(brains_, [](const Ref<CameraBrain>& r) { return !r; });
}

}  // namespace eng
