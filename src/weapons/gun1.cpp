/*
 * Runs a player's gun from input to the result of the shot. Each frame OnUpdate turns the buttons
 * into a shot, a reload or a scope change, and Shoot casts a ray from the camera to decide what
 * was hit. An ordinary hit does its damage at once, while the shot that would finish the objective
 * may instead launch a visible bullet and hand the view to the bullet-time controller. The outcome
 * is published in lastShot, step by step, for others to read. The mode flags read in OnStart
 * decide which of these paths a shot may take.
 */
#include "weapons/gun1.h"

#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "platform/animation/tween_path.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "state/progress_store.h"
#include "weapons/attention.h"
#include "weapons/bullet.h"
#include "weapons/bullet_time_controller.h"
#include "weapons/character_damage.h"
#include "weapons/creature_camera_rig.h"
#include "weapons/location_damage.h"
#include "weapons/weapon_switching.h"

Gun1::Gun1() {
  Expose("Shoot", [this] { Shoot(); });
  // The argument must hold a bool; std::any_cast throws on an empty value or another type.
  Expose("ActivateZoom", [this](const std::any& a) { ActivateZoom(std::any_cast<bool>(a)); });
  Expose("HideGun", [this](const std::any& a) { HideGun(std::any_cast<bool>(a)); });
  Expose("ValueChangeCheck", [this] { ValueChangeCheck(); });
}

void Gun1::VisitFields(eng::FieldVisitor& v) {
  v.Visit("damage", damage);
  v.Visit("range", range);
  v.Visit("fireRate", fireRate);
  v.Visit("impactForce", impactForce);
  v.Visit("maxAmmo", maxAmmo);
  v.Visit("currentAmmo", currentAmmo);
  v.Visit("reloadTime", reloadTime);
  v.Visit("isReloading", isReloading);
  v.Visit("showTutorial", showTutorial);
  v.Visit("showLocateTutorial", showLocateTutorial);
  v.Visit("fpsCam", fpsCam);
  v.Visit("muzzleFlash", muzzleFlash);
  v.Visit("nextTimeToFire", nextTimeToFire);
  v.Visit("animator", animator);
  v.Visit("playSound", playSound);
  // The clip names are copies, so a value written through the visitor does not change the clips.
  std::string fire = eng::ClipName(fireSound), reload = eng::ClipName(reloadSound);
  v.Visit("fireSound", fire);
  v.Visit("reloadSound", reload);
  v.Visit("counter", counter);
  v.Visit("tempTime", tempTime);
  v.Visit("crossHairZoom", crossHairZoom);
  v.Visit("crossHair", crossHair);
  v.Visit("zoom", zoom);
  v.Visit("singleShot", singleShot);
  v.Visit("mainSlider", mainSlider);
  v.Visit("gunCamera", gunCamera);
  v.Visit("bulletTimeController", bulletTimeController);
  v.Visit("bulletSpawnTransform", bulletSpawnTransform);
  v.Visit("shootingForce", shootingForce);
  v.Visit("minDistanceToPlayAnimation", minDistanceToPlayAnimation);
  v.Visit("levelManager", levelManager);
  v.Visit("weaponSwitching", weaponSwitching);
  v.Visit("safariMode", safariMode);
  v.Visit("lowEndDevice", lowEndDevice);
  v.Visit("activatedOnce", activatedOnce);
}

void Gun1::OnStart() {
  eng::CatchAll([&] {
    eng::Transform* holder = transform().parent();
    weaponSwitching = holder ? holder->gameObject()->GetComponent<WeaponSwitching>() : nullptr;
    currentAmmo = maxAmmo;
    // A gun without a scope slider still gets its mode rules below.
    if (mainSlider) {
      // The listener holds a Ref and tests it, so a slider event that comes after the gun is gone
      // does nothing.
      eng::Ref<Gun1> self(this);
      mainSlider->onValueChanged.AddListener([self](float) {
        if (self) self->ValueChangeCheck();
      });
    }
    if (GameManagerScript::Instance && GameManagerScript::Instance->showTutorial)
      showTutorial = showLocateTutorial = true;
    // The first flag that is set wins. Campaign keeps the defaults, Safari turns bullet time off,
    // Safari escape and the daily missions wound normally, and a game with none of these flags
    // kills with one hit.
    if (store::Flag(keys::CampaignMode)) {
    } else if (store::Flag(keys::SafariMode)) {
      safariMode = true;
    } else if (!store::Flag(keys::SafariEscapeMode) && !store::Flag(keys::DailyMissionMode) &&
               !store::Flag(keys::DailyMissionModeMenu)) {
      singleShot = true;
    }
    lowEndDevice = store::Flag(keys::LowEndDevice);
  });
}

void Gun1::OnEnable() {
  eng::CatchAll([&] {
    animator = gameObject()->GetComponent<eng::Animator>();
    // Clears a reload cut short by switching weapons, since OnUpdate ignores input while the flag
    // is set. The ammo count is left alone, so an empty gun starts a new reload at the next
    // trigger pull.
    isReloading = false;
    animator->SetBool("Reload", false);
  });
}

void Gun1::OnUpdate() {
  eng::CatchAll([&] {
    if (isReloading) return;
    auto& time = engine().time();
    if (eng::Input::GetButton(eng::input_names::kFire1) && time.time >= nextTimeToFire) {
      // Firing from the pause menu's frozen clock starts it again.
      if (time.timeScale == 0) time.timeScale = 1;
      // An empty magazine spends the trigger pull on a reload. nextTimeToFire is not moved, so a
      // button still held can fire as soon as the reload ends.
      if (currentAmmo <= 0) {
        StartRoutine(Reload());
        return;
      }
      // fireRate is shots per second: at 4, the next shot may come 0.25 s later.
      nextTimeToFire = float(time.time + 1.0 / fireRate);
      Shoot();
      if (showTutorial) {
        GameManagerScript& gm = *GameManagerScript::Instance;
        gm.tapToFire->SetEnabled(false);
        weapons::Enable_Disable_Animation(gm.btnFire.get(), false);
      }
    }
    if (eng::Input::GetButtonDown(eng::input_names::kFire2)) {
      zoom = !zoom;
      ActivateZoom(zoom);
      // The slider goes back to 30 for the next scope first: its event sets the view, and
      // an unscoped view left at 30 would stay magnified without the scope.
      if (mainSlider) mainSlider->SetValue(kZoomFieldOfView);
      // Must follow the slider change, whose event writes the same field of view.
      fpsCam->fieldOfView = zoom ? kZoomFieldOfView : kNormalFieldOfView;
    }
    if (showLocateTutorial) TutorialControl();
  });
}

// The ray starts at the camera, not the muzzle, so a shot lands where the view is centred.
// TutorialControl uses the same cast, which keeps its prompt in step with what a shot would hit.
bool Gun1::CastShot(eng::RaycastHit& hit) const {
  eng::Transform& cam = fpsCam->transform();
  return eng::Physics::Raycast(cam.position(), cam.forward(), hit, range);
}

void Gun1::SpawnEffect(const eng::Template& effect, const eng::Vec3& at, const eng::Vec3& facing) {
  if (!effect) return;
  eng::GameObject* fx = engine().Instantiate(effect, at, eng::LookRotation(facing));
  engine().Destroy(fx, 2);
}

void Gun1::Shoot() {
  ShotReport report;
  // The serial grows by one per shot, so a reader can tell a new report from the previous one even
  // when both have the same outcome.
  report.serial = lastShot.serial + 1;
  report.scoped = zoom;
  eng::CatchAll([&] {
    if (animator) animator->SetTrigger("Fire");
    currentAmmo -= 1;
    tempTime += float(engine().time().deltaTime);
    if (playSound && fireSound) playSound->PlayOneShot(fireSound);
    if (muzzleFlash) {
      // Restarts the flash on every unscoped shot; hidden while scoped.
      muzzleFlash->SetActive(false);
      if (!zoom) muzzleFlash->SetActive(true);
    }
    // Without the objective's tracker no shot counts as the last one, but shots still land:
    // a level whose set-up stopped early must not leave the gun firing blanks.
    DinoCountScript* tracker = levelManager ? levelManager->dinoCountScript.get() : nullptr;
    // True when one kill is still needed: with thiscount 5 and 4 already counted, 5 - 4 = 1.
    bool lastNeeded = tracker && tracker->thiscount - DinoCountScript::dinoCount == 1;

    eng::RaycastHit hit;
    // Published before the hit is read, so a shot whose handling fails half-way still answers.
    lastShot = report;
    // A miss ends here with the ammo spent and the report left at its default outcome.
    if (!CastShot(hit)) return;
    eng::GameObject* hitObj = hit.collider->gameObject();
    auto* zone = hitObj->GetComponent<LocationDamage>();
    report.point = hit.point;
    report.normal = hit.normal;
    // Scenery is the starting answer; the creature branches below overwrite it once they know
    // more.
    report.outcome = ShotOutcome::Scenery;
    lastShot = report;
    eng::Vec3 muzzle = bulletSpawnTransform->transform().position();
    // Measured from the muzzle, where the visible bullet starts, and not from the camera that cast
    // the ray.
    float flight = eng::Distance(hit.point, muzzle);

    if (!zone) {
      SpawnEffect(impactEffect, hit.point, hit.normal);
    } else {
      // Each such shot multiplies the gun's damage again.
      if (lastNeeded && store::Flag(keys::TrophyHuntMode)) damage *= 10;
      CharacterDamage* creature = hitObj->GetComponentInParent<CharacterDamage>();
      // A zone whose object has no health component above it falls back on the one it was given.
      if (!creature) creature = zone->CharacterDamageComponent.get();
      report.creature = zone->parent ? zone->parent.get() : (creature ? creature->gameObject() : nullptr);
      // Read before any damage, because the hit itself may set die and a kill must be told from a
      // shot at a carcass.
      bool wasAlive = creature && !creature->die;
      // Bullet time needs a long enough flight, the last kill, and a device and mode that allow
      // it. LastShot comes at the end of the chain, so the zone is asked only when everything else
      // holds.
      bool bulletTime = flight >= minDistanceToPlayAnimation && lastNeeded && !lowEndDevice && !safariMode &&
                        !store::Flag(keys::DailyMissionMode) && !store::Flag(keys::DailyMissionModeMenu) &&
                        zone->LastShot(damage);
      if (bulletTime) {
        if (creature && !creature->die) {
          // The creature and its path tween are stopped so that the target is still at the hit
          // point when the slow bullet arrives.
          if (ShotCreature* ai = weapons::ShotCreatureOf(hitObj)) ai->Freeze(true);
          if (zone->parent)
            if (auto* path = zone->parent->GetComponent<eng::PathTween>()) path->Pause();
          if (creature->healthCanvas) creature->healthCanvas->SetEnabled(false);
          // The scope is closed first, so the sequence does not begin with the scope overlay and a
          // magnified view.
          if (zoom) {
            zoom = false;
            ActivateZoom(false);
            fpsCam->fieldOfView = kNormalFieldOfView;
          }
          eng::Transform& m = bulletSpawnTransform->transform();
          eng::GameObject* b = engine().Instantiate(bulletTemplate, m.position(), m.rotation());
          Bullet& bullet = eng::Need(b->GetComponent<Bullet>(), "bullet on the bullet template");
          // No damage is applied in this branch; the bullet carries the hit. It is launched before
          // the sequence starts, so the controller receives a bullet that already has its target
          // and speed.
          bullet.Launch(shootingForce, hitObj, hit.point);
          BulletTimeController* btc =
              bulletTimeController ? bulletTimeController.get() : BulletTimeController::Instance.get();
          // Published before StartSequence, so the report stands even if the controller is missing
          // and Need fails.
          report.outcome = ShotOutcome::BulletTime;
          lastShot = report;
          eng::Need(btc, "bullet-time controller").StartSequence(&bullet, hit.point);
        }
      } else {
        if (creature && !creature->die) {
          if (ShotCreature* ai = weapons::ShotCreatureOf(hitObj)) ai->PlayAnim();
          if (singleShot)
            zone->Kill_At_SingleShot();
          else
            zone->ApplyDamage(damage);
        }
        if (wasAlive) {
          bool killed = creature && creature->die;
          // A kill outranks the zone: a fatal hit on a zone with multiplier 2 reports Kill, and
          // the same zone reports WeakSpot if the creature survives.
          report.outcome = killed                          ? ShotOutcome::Kill
                           : zone->damageMultiplier > 1.0f ? ShotOutcome::WeakSpot
                                                           : ShotOutcome::Body;
          lastShot = report;
        }
        SpawnEffect(bloodEffect, hit.point, hit.normal);
      }
    }
    // Pushes against the surface normal, into the body, for scenery and creatures alike; a
    // collider without a rigidbody is skipped.
    if (hit.rigidbody) hit.rigidbody->AddForce(-hit.normal * impactForce);
  });
}

eng::Routine Gun1::Reload() {
  isReloading = true;
  if (playSound && reloadSound) playSound->PlayOneShot(reloadSound);
  if (animator) animator->SetBool("Reload", true);
  // The animation flag drops 0.25 s before the gun is ready, to leave time for the return pose. A
  // reloadTime of 2 waits 1.75 + 0.25; one below 0.25 still takes 0.25, because the first wait is
  // clamped to 0.
  co_await eng::WaitSeconds(std::max(0.0f, reloadTime - 0.25f));
  if (animator) animator->SetBool("Reload", false);
  co_await eng::WaitSeconds(0.25);
  currentAmmo = maxAmmo;
  isReloading = false;
}

// Switches the overlay, gun and top bar only. The caller must also set zoom and the field of view.
void Gun1::ActivateZoom(bool status) {
  eng::CatchAll([&] {
    crossHairZoom->SetActive(status);
    crossHair->SetActive(!status);
    HideGun(!status);
    weaponSwitching->topBar->SetActive(!status);
  });
}

// Despite the parameter's name, true shows the gun and false hides it, which is why ActivateZoom
// passes !status.
void Gun1::HideGun(bool isZoom) {
  eng::CatchAll([&] { gunCamera->SetEnabled(isZoom); });
}

void Gun1::ValueChangeCheck() {
  eng::CatchAll([&] { fpsCam->fieldOfView = mainSlider->value(); });
}

void Gun1::TutorialControl() {
  eng::CatchAll([&] {
    GameManagerScript& gm = *GameManagerScript::Instance;
    eng::RaycastHit hit;
    bool onFlesh = CastShot(hit) && hit.collider->gameObject()->CompareTag("Flesh");
    // activatedOnce remembers whether the prompt is up, so the UI changes only when the aim moves
    // onto or off flesh. After OnUpdate hides the prompt for a shot, it stays hidden until the aim
    // leaves the creature and returns.
    if (onFlesh && !activatedOnce) {
      gm.tapToFire->SetEnabled(true);
      weapons::Enable_Disable_Animation(gm.btnFire.get(), true);
      gm.btnFire->SetActive(true);
      activatedOnce = true;
    } else if (!onFlesh && activatedOnce) {
      gm.tapToFire->SetEnabled(false);
      weapons::Enable_Disable_Animation(gm.btnFire.get(), false);
      gm.btnFire->SetActive(false);
      activatedOnce = false;
    }
  });
}
