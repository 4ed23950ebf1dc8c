#pragma once
// The bullet-time sequence of the shot that ends the level: hides the controls, follows the
// slow bullet with a rail camera chosen by flight distance, switches near the target to a
// camera placed at the creature and slows time, then restores the normal view after a fixed
// real-time pause.
#include <vector>

#include "platform/animation/camera_rig.h"
#include "platform/animation/smooth_path.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "weapons/bullet.h"
#include "weapons/camera_cart_controller.h"
#include "weapons/creature_camera_rig.h"
#include "weapons/path_controller.h"
#include "weapons/time_scale_controller.h"

// A camera placed at the target: a rail and the cart that rides it.
struct TargetTrackingSetup {
  eng::Template avaliableTrack;  // builds an object with a PathController and its SmoothPath
  eng::Template avaliableDolly;  // builds an object with a CameraCartController
  // A hidden copy of the rail whose clearance box the selection tests, made on first use.
  eng::Ref<PathController> probe;
};

// A camera that follows the bullet, for flights with minDistance < d < maxDistance.
struct BulletTrackingSetup : TargetTrackingSetup {
  float minDistance = 0;
  float maxDistance = 0;
};

class BulletTimeController : public eng::Component {
  ENG_COMPONENT(BulletTimeController)
 public:
  BulletTimeController();

  static inline eng::Ref<BulletTimeController> Instance;

  eng::Ref<eng::GameObject> canvas;  // the gameplay HUD
  eng::Ref<eng::CameraBrain> cameraBrain;
  std::vector<BulletTrackingSetup> bulletTackingSetup;
  std::vector<TargetTrackingSetup> enemyTrackingSetup;
  // The player's controller; the active one of the level (LevelManager.fpsMain) when there is one.
  eng::Ref<eng::GameObject> shootingController;
  float distanceToChangeCamera = 3;
  float finishingCameraDuration = 2.5f;  // real seconds
  eng::Ref<TimeScaleController> timeScaleController;
  eng::Ref<eng::SmoothPath> trackInstance;
  eng::Ref<CameraCartController> dollyInstance;
  eng::Ref<Bullet> activeBullet;
  eng::Vec3 targetPosition{0, 0, 0};
  std::vector<TargetTrackingSetup*> clearTracks;
  bool isLastCameraActive = false;
  eng::AudioClipPtr shootSound, bulletFly, bulletHit;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<ShotCreature> TargetDinoAI;  // the target's DinoAI, set by the bullet at launch

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void StartSequence(Bullet* activeBullet, const eng::Vec3& targetPosition);
  // Picks uniformly among the setups whose rail is clear; nullptr when none is.
  template <class Setup>
  TargetTrackingSetup* SelectTrackingSetup(eng::Transform& trans, std::vector<Setup*>& setups,
                                           const eng::Quat& orientation, float flightDistance);
  void ChangeCamera();
  eng::Routine FinishingRoutine();
  void ResetState();

 private:
  PathController& ProbeOf(TargetTrackingSetup& setup);
  // The cart for this shot: the target creature's own when it carries one.
  CameraCartController* MakeCart(const TargetTrackingSetup& setup);
  static eng::SmoothPath* RailOf(eng::GameObject* rail);
  void DestroyRig();
};

ENG_RESET_WITH_ENGINE(BulletTimeController, Instance);
