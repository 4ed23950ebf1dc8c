/*
 * Watches a gun after each frame's updates and plays the effects that go with what it did. A
 * changed serial in the gun's last report starts the kick and sends the report once through
 * Answer. Reload sounds come from comparing the reload flag with its value in the previous frame.
 * The kick runs on unscaled time, so slow motion doesn't stretch it, while reload progress runs on
 * game time.
 */
#include "weapons/shot_feedback.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"
#include "platform/visual/camera.h"
#include "platform/visual/point_light.h"
#include "weapons/flinch.h"
#include "weapons/gun1.h"
#include "weapons/shot_hud.h"

void ShotFeedback::VisitFields(eng::FieldVisitor& v) {
  v.Visit("gun", gun);
  v.Visit("gunModel", gunModel);
  v.Visit("kickDegrees", kickDegrees);
  v.Visit("kickBack", kickBack);
  v.Visit("smokeSize", smokeSize);
}

float ShotFeedback::KickAt(float age) {
  // Full at once, so the frame that shows the flash shows the kick too.
  if (age < 0 || age >= kKickRecovery) return 0;
  // Squaring makes the return quick at first and gentle at the end: halfway, at 0.075 s, a quarter
  // of the kick is left.
  float u = 1 - age / kKickRecovery;
  return u * u;
}

void ShotFeedback::OnStart() {
  eng::CatchAll([&] {
    if (!gun) gun = gameObject()->GetComponent<Gun1>();
    // Shots fired before this first ran are old news.
    if (gun) seenSerial_ = gun->lastShot.serial;
  });
}

void ShotFeedback::OnLateUpdate() {
  eng::CatchAll([&] {
    Gun1* g = gun.get();
    if (!g) return;
    double now = engine().time().unscaledTime;
    if (g->lastShot.serial != seenSerial_) {
      // Marked as seen before Answer runs, so an exception in there can't make the same shot
      // replay every frame.
      seenSerial_ = g->lastShot.serial;
      kickStart_ = now;
      Answer(g->lastShot);
    }
    // A trigger pulled on an empty or reloading gun clicks: the reload that an empty
    // magazine starts, and every press while it runs.
    bool trigger = eng::Input::GetButtonDown(eng::input_names::kFire1);
    if (g->isReloading && !wasReloading_) {
      reloadStart_ = engine().time().time;
      if (eng::Input::GetButton(eng::input_names::kFire1)) Play(emptySound, 0.8f);
    } else if (g->isReloading && trigger) {
      Play(emptySound, 0.8f);
    }
    if (!g->isReloading && wasReloading_) Play(reloadDoneSound, 0.9f);
    wasReloading_ = g->isReloading;

    ApplyKick(kickStart_ < 0 ? 0 : KickAt(float(now - kickStart_)));
    if (hud) {
      // A negative share tells the HUD that no reload is running. A reload time of zero shows as
      // complete instead of dividing by zero.
      float share = -1;
      if (g->isReloading)
        share = g->reloadTime > 0 ? float((engine().time().time - reloadStart_) / g->reloadTime) : 1;
      hud->ShowMagazine(g->currentAmmo, g->maxAmmo, share);
    }
  });
}

void ShotFeedback::OnDisable() {
  // A gun put away leaves neither the view nor its model turned.
  eng::CatchAll([&] {
    ApplyKick(0);
    // Cleared so that enabling the gun again neither resumes an old kick nor plays the reload-done
    // sound for a reload that was cut off.
    kickStart_ = -1;
    wasReloading_ = false;
  });
}

void ShotFeedback::ApplyKick(float share) {
  Gun1* g = gun.get();
  if (g && g->fpsCam) g->fpsCam->viewKick = eng::Euler(-kickDegrees * share, 0, 0);
  if (!gunModel) return;
  eng::Transform& t = gunModel->transform();
  // The rest pose is taken once, before the first offset is written. Each later pose is built from
  // it and not from the current one, so kicks never add up and a share of 0 restores the model
  // exactly.
  if (!haveBase_) {
    modelBase_ = t.localPosition;
    modelBaseRotation_ = t.localRotation;
    haveBase_ = true;
  }
  t.localPosition = modelBase_ + eng::Vec3(0, 0.25f * kickBack, -kickBack) * share;
  // The model tips four times as far as the view: 6 degrees at the default 1.5.
  t.localRotation = eng::Euler(-kickDegrees * 4 * share, 0, 0) * modelBaseRotation_;
}

void ShotFeedback::Play(const eng::AudioClipPtr& clip, float volume) {
  if (!clip || !gun || !gun->playSound) return;
  // The gun's own source: it follows the sound switch like the shot itself.
  gun->playSound->PlayOneShot(clip, volume);
}

void ShotFeedback::Answer(const ShotReport& shot) {
  Play(echoSound, 0.7f);
  if (flashLight) flashLight->Flash();
  if (hud && shot.scoped) hud->FlashScope();
  if (marks && smokeSize > 0 && !shot.scoped && gun->bulletSpawnTransform) {
    const eng::Transform& muzzle = gun->bulletSpawnTransform->transform();
    marks->AddBurst(muzzle.position(), muzzle.forward(), eng::BurstKind::Smoke, smokeColor, smokeSize);
  }
  // A miss has no impact point and a bullet-time shot has not landed yet, so both stop here, after
  // the echo, flash and smoke that don't depend on a hit.
  if (shot.outcome == ShotOutcome::Miss || shot.outcome == ShotOutcome::BulletTime) return;
  eng::GameObject* creature = shot.creature.get();
  if (marks) {
    // Far hits throw bigger bursts, so they still read on screen.
    float away = gun->fpsCam ? eng::Distance(shot.point, gun->fpsCam->transform().position()) : 10;
    // One size step per 10 units: a hit 30 units away gets size 3, anything within 10 gets 1, and
    // 50 or more gets 5. Without a camera the distance of 10 gives size 1.
    float size = std::clamp(away / 10, 1.0f, 5.0f);
    if (creature) {
      marks->AddBurst(shot.point, shot.normal, eng::BurstKind::Spray, sprayColor, size);
    } else {
      marks->AddBurst(shot.point, shot.normal, groundBurst, groundColor, size);
      eng::Vec4 scar = groundBurst == eng::BurstKind::Snow ? eng::Vec4(0.45f, 0.5f, 0.58f, 0.55f)
                                                           : eng::Vec4(0.08f, 0.06f, 0.04f, 0.7f);
      marks->AddDecal(shot.point, shot.normal, 0.15f * size, scar);
    }
  }
  bool hitCreature = shot.outcome == ShotOutcome::Body || shot.outcome == ShotOutcome::WeakSpot ||
                     shot.outcome == ShotOutcome::Kill;
  if (!hitCreature) return;
  Play(shot.outcome == ShotOutcome::Kill ? killSound : impactSound);
  if (hud) hud->ShowHit(shot.outcome);
  if (creature)
    if (auto* flinch = creature->GetComponent<Flinch>()) {
      // The push follows the line of sight, or goes into the surface when there is no camera.
      // Weak-spot hits and kills flinch harder than body hits.
      eng::Vec3 from = gun->fpsCam ? gun->fpsCam->transform().forward() : -shot.normal;
      flinch->Hit(from, shot.outcome == ShotOutcome::Body ? 1.0f : 1.6f);
    }
}
