#pragma once
// One gun of a gun holder: fires on "Fire1" at its fire rate, toggles the scope on "Fire2",
// counts rounds and reloads, and turns each hit into damage on a hit zone or, for the
// objective's last creature, into the bullet-time shot.
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/selectable.h"
#include "platform/visual/camera.h"
#include "weapons/shot_report.h"

class BulletTimeController;
class LevelManager;
class WeaponSwitching;
namespace eng {
struct RaycastHit;
}

class Gun1 : public eng::Component {
  ENG_COMPONENT(Gun1)
 public:
  Gun1();

  float damage = 10;
  float range = 100;
  float fireRate = 15;  // shots per second while "Fire1" is held
  float impactForce = 30;
  int maxAmmo = 10;
  int currentAmmo = 0;
  float reloadTime = 1;
  bool isReloading = false;
  bool showTutorial = false;
  bool showLocateTutorial = false;
  eng::Ref<eng::Camera> fpsCam;
  eng::Ref<eng::GameObject> muzzleFlash;
  eng::Template impactEffect;
  eng::Template bloodEffect;
  float nextTimeToFire = 0;  // game time
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::AudioSource> playSound;
  eng::AudioClipPtr fireSound, reloadSound;
  int counter = 0;
  float tempTime = 0;
  eng::Ref<eng::GameObject> crossHairZoom, crossHair;
  bool zoom = false;
  bool singleShot = false;
  eng::Ref<eng::Slider> mainSlider;  // its value is the camera's field of view
  eng::Ref<eng::Camera> gunCamera;   // draws the gun model; off while scoped
  eng::Ref<BulletTimeController> bulletTimeController;
  eng::Template bulletTemplate;
  eng::Ref<eng::GameObject> bulletSpawnTransform;  // the muzzle point
  float shootingForce = 60;
  float minDistanceToPlayAnimation = 20;
  eng::Ref<LevelManager> levelManager;
  eng::Ref<WeaponSwitching> weaponSwitching;
  bool safariMode = false;
  bool lowEndDevice = false;
  bool activatedOnce = false;

  // The last shot's result, for the feedback around it; not a scene field.
  ShotReport lastShot;

  static constexpr float kZoomFieldOfView = 30;
  static constexpr float kNormalFieldOfView = 60;

  void OnStart() override;
  void OnEnable() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void Shoot();
  eng::Routine Reload();
  void ActivateZoom(bool status);
  // true shows the gun.
  void HideGun(bool isZoom);
  void ValueChangeCheck();
  void TutorialControl();

 private:
  bool CastShot(eng::RaycastHit& hit) const;
  void SpawnEffect(const eng::Template& effect, const eng::Vec3& at, const eng::Vec3& facing);
};
