/*
 * Runs the camera sequence that follows a bullet to its target. StartSequence picks a clear rail,
 * hangs it on the bullet with a camera cart and hides the player's controller and canvas. OnUpdate
 * watches the remaining distance and calls ChangeCamera, which moves the camera to a rail at the
 * hit object and starts FinishingRoutine; that gives the view back, lands the hit and clears the
 * state. Bullet::Launch stores the creature and the speed that StartSequence reads, so it has to
 * run first.
 */
#include "weapons/bullet_time_controller.h"

#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "weapons/creature_camera_rig.h"
#include "weapons/mouse_look1.h"

BulletTimeController::BulletTimeController() {
  Expose("ChangeCamera", [this] { ChangeCamera(); });
  Expose("ResetState", [this] { ResetState(); });
}

void BulletTimeController::OnCreate() { Instance = this; }

void BulletTimeController::OnDestroy() {
  // Clears the pointer only while it still names this object, so a controller created later stays
  // registered.
  if (Instance.get() == this) Instance = nullptr;
}

void BulletTimeController::VisitFields(eng::FieldVisitor& v) {
  v.Visit("canvas", canvas);
  v.Visit("cameraBrain", cameraBrain);
  v.Visit("bulletTackingSetup", bulletTackingSetup);
  v.Visit("enemyTrackingSetup", enemyTrackingSetup);
  v.Visit("shootingController", shootingController);
  v.Visit("distanceToChangeCamera", distanceToChangeCamera);
  v.Visit("finishingCameraDuration", finishingCameraDuration);
  v.Visit("timeScaleController", timeScaleController);
  v.Visit("trackInstance", trackInstance);
  v.Visit("dollyInstance", dollyInstance);
  v.Visit("activeBullet", activeBullet);
  v.Visit("targetPosition", targetPosition);
  v.Visit("clearTracks", clearTracks);
  v.Visit("isLastCameraActive", isLastCameraActive);
  v.Visit("audioSource", audioSource);
  v.Visit("TargetDinoAI", TargetDinoAI);
}

// Only drops the references; the rail and cart objects go in DestroyRig, which needs those
// references and so runs earlier in FinishingRoutine. TargetDinoAI is left alone, so the creature
// stored by Launch survives the reset in StartSequence.
void BulletTimeController::ResetState() {
  eng::CatchAll([&] {
    trackInstance = nullptr;
    dollyInstance = nullptr;
    activeBullet = nullptr;
    isLastCameraActive = false;
    clearTracks.clear();
    targetPosition = eng::Vec3(0);
  });
}

// Makes one inactive copy of the setup's track on first use and keeps it, so later clearance tests
// spawn nothing. The track template needs a PathController on its top object, since the result is
// dereferenced.
PathController& BulletTimeController::ProbeOf(TargetTrackingSetup& setup) {
  if (!setup.probe) {
    eng::GameObject* copy = engine().Instantiate(setup.avaliableTrack, gameObject());
    copy->name += " (probe)";
    copy->SetActive(false);
    setup.probe = copy->GetComponent<PathController>();
  }
  return *setup.probe;
}

// Tests each setup's probe from the given pose and picks at random among the clear ones, so
// repeated shots can differ. Returns null when none is clear, which callers must check.
template <class Setup>
TargetTrackingSetup* BulletTimeController::SelectTrackingSetup(eng::Transform& trans,
                                                               std::vector<Setup*>& setups,
                                                               const eng::Quat& orientation,
                                                               float flightDistance) {
  clearTracks.clear();
  for (Setup* s : setups)
    if (ProbeOf(*s).CheckIfPathISClear(trans, flightDistance, orientation)) clearTracks.push_back(s);
  if (clearTracks.empty()) return nullptr;
  return clearTracks[std::size_t(eng::Random::Range(0, int(clearTracks.size())))];
}

// A path named by the rail's PathController wins; otherwise the first one found on the object or
// its children is used.
eng::SmoothPath* BulletTimeController::RailOf(eng::GameObject* rail) {
  if (auto* pc = rail->GetComponent<PathController>(); pc && pc->path) return pc->path.get();
  return rail->GetComponentInChildren<eng::SmoothPath>(true);
}

// The creature's own cart takes precedence over the setup's, so a creature can bring a camera that
// suits it.
CameraCartController* BulletTimeController::MakeCart(const TargetTrackingSetup& setup) {
  CreatureCameraRig* rig = TargetDinoAI.get();
  const eng::Template& t = rig && rig->DollyCart ? rig->DollyCart : setup.avaliableDolly;
  return engine().Instantiate(t)->GetComponent<CameraCartController>();
}

void BulletTimeController::StartSequence(Bullet* bullet, const eng::Vec3& target) {
  eng::CatchAll([&] {
    ResetState();
    eng::Transform& bt = bullet->transform();
    float d = eng::Distance(bt.position(), target);
    std::vector<BulletTrackingSetup*> candidates;
    // Both bounds are exclusive: a flight of exactly 20 units does not fit a setup ranging from 20
    // to 50.
    for (auto& s : bulletTackingSetup)
      if (s.minDistance < d && d < s.maxDistance) candidates.push_back(&s);
    TargetTrackingSetup* chosen = SelectTrackingSetup(bt, candidates, bt.rotation(), d);
    // Leaving here keeps activeBullet null and the player's view untouched. The bullet still flies
    // and lands its hit, then removes itself as a stray.
    if (!chosen) return;
    activeBullet = bullet;
    targetPosition = target;

    // The rail rides on the bullet in the bullet's own frame. Its world pose written as the
    // local one would put it as far again from the world's origin as the bullet, off the flight.
    eng::GameObject* rail = engine().Instantiate(chosen->avaliableTrack, bullet->gameObject());
    rail->transform().localPosition = eng::Vec3(0);
    rail->transform().localRotation = eng::Quat(1, 0, 0, 0);
    trackInstance = RailOf(rail);
    dollyInstance = MakeCart(*chosen);

    if (GameManagerScript* gm = GameManagerScript::Instance.get())
      if (gm->levelManager && gm->levelManager->fpsMain) shootingController = gm->levelManager->fpsMain.get();
    cameraBrain->gameObject()->SetActive(true);
    // The view's look sits on the controller's first child; controllers built with other
    // children first still get their look locked, and one with no children is still hidden.
    eng::Transform& ct = shootingController->transform();
    MouseLook1* look =
        ct.childCount() > 0 ? ct.GetChild(0).gameObject()->GetComponentInChildren<MouseLook1>(true) : nullptr;
    if (!look) look = shootingController->GetComponentInChildren<MouseLook1>(true);
    if (look) look->lockRotation = true;
    shootingController->SetActive(false);
    canvas->SetActive(false);

    float speed = 0;
    if (trackInstance && activeBullet) {
      float flight = eng::Distance(activeBullet->transform().position(), targetPosition);
      // Scales the speed so the cart covers the whole rail in the bullet's flight time. A force of
      // 50 over 100 units takes 2 seconds, so a 40-unit rail gives 50 * 40 / 100 = 20 units per
      // second.
      if (flight > 0) speed = activeBullet->shootingForce * trackInstance->PathLength() / flight;
    }
    dollyInstance->InitDolly(trackInstance.get(), &bt, speed);
    if (audioSource && shootSound) audioSource->PlayOneShot(shootSound);
  });
}

void BulletTimeController::OnUpdate() {
  eng::CatchAll([&] {
    if (activeBullet &&
        eng::Distance(activeBullet->transform().position(), targetPosition) < distanceToChangeCamera)
      ChangeCamera();
  });
}

void BulletTimeController::DestroyRig() {
  if (trackInstance) engine().Destroy(trackInstance->gameObject());
  if (dollyInstance) engine().Destroy(dollyInstance->gameObject());
}

void BulletTimeController::ChangeCamera() {
  eng::CatchAll([&] {
    // OnUpdate calls this each frame while the bullet is near, and without the guard every call
    // would start another FinishingRoutine.
    if (isLastCameraActive) return;
    isLastCameraActive = true;
    DestroyRig();
    eng::GameObject* hitObj = activeBullet ? activeBullet->hitTransform.get() : nullptr;
    if (hitObj) {
      eng::Transform& bt = activeBullet->transform();
      eng::Quat yaw = eng::Euler(0, bt.eulerAngles().y, 0);
      std::vector<TargetTrackingSetup*> all;
      for (auto& s : enemyTrackingSetup) all.push_back(&s);
      eng::Transform& ht = hitObj->transform();
      float flight = eng::Distance(ht.position(), activeBullet->hitPoint);
      if (TargetTrackingSetup* chosen = SelectTrackingSetup(ht, all, yaw, flight)) {
        CreatureCameraRig* rig = TargetDinoAI.get();
        const eng::Template& railT = rig && rig->DollyTrack ? rig->DollyTrack : chosen->avaliableTrack;
        // Only the yaw is kept, so a bullet flying downwards does not tilt the rail.
        eng::Quat heading = eng::Euler(0, bt.root()->eulerAngles().y, 0);
        eng::GameObject* rail = engine().Instantiate(railT, ht.position(), heading);
        trackInstance = RailOf(rail);
        dollyInstance = MakeCart(*chosen);
        dollyInstance->InitDolly(trackInstance.get(), &ht, 0);
        timeScaleController->SlowDownTime();
      }
    }
    // Started even when there is no hit object or no clear rail, because this routine is what
    // gives the player the view back.
    StartRoutine(FinishingRoutine());
  });
}

eng::Routine BulletTimeController::FinishingRoutine() {
  // Counts real time, so the slowed game time does not stretch the closing shot.
  co_await eng::WaitRealSeconds(finishingCameraDuration);
  cameraBrain->gameObject()->SetActive(false);
  shootingController->SetActive(true);
  canvas->SetActive(true);
  timeScaleController->SpeedUpTime();
  DestroyRig();
  if (activeBullet) {
    // Never take the kill away: a bullet still in flight lands its hit before it goes.
    activeBullet->LandNow();
    engine().Destroy(activeBullet->gameObject());
  }
  // Has to come after DestroyRig and the bullet's landing, which both work from the references
  // cleared here.
  ResetState();
  // The objective's last flying creature has hung where it died; it falls now.
  if (GameManagerScript* gm = GameManagerScript::Instance.get(); gm && gm->lastPetradon) {
    auto* body = gm->lastPetradon->AddComponent<eng::Rigidbody>();
    body->mass = 500;
  }
}
