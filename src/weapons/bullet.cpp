#include "weapons/bullet.h"

#include "platform/animation/animation.h"
#include "platform/core/errors.h"
#include "weapons/bullet_time_controller.h"
#include "weapons/character_damage.h"
#include "weapons/creature_camera_rig.h"
#include "weapons/location_damage.h"

void Bullet::VisitFields(eng::FieldVisitor& v) {
  v.Visit("visualTransform", visualTransform);
  v.Visit("hitTransform", hitTransform);
  v.Visit("isEnemyShot", isEnemyShot);
  v.Visit("shootingForce", shootingForce);
  v.Visit("direction", direction);
  v.Visit("hitPoint", hitPoint);
  v.Visit("audioSource", audioSource);
  std::string hit = eng::ClipName(hitSound), fly = eng::ClipName(bulletFly);
  v.Visit("hitSound", hit);
  v.Visit("bulletFly", fly);
}

void Bullet::Launch(float force, eng::GameObject* hitObject, const eng::Vec3& point) {
  eng::CatchAll([&] {
    if (BulletTimeController* btc = BulletTimeController::Instance.get())
      btc->TargetDinoAI = weapons::ShotCreatureOf(hitObject);
    if (audioSource && bulletFly) audioSource->PlayOneShot(bulletFly);
    eng::Vec3 to = point - transform().position();
    direction = glm::length(to) > 0 ? glm::normalize(to) : transform().forward();
    hitTransform = hitObject;
    shootingForce = force;
    hitPoint = point;
    isEnemyShot = false;
    arrived_ = false;
    sinceHit_ = 0;
  });
}

void Bullet::OnUpdate() {
  eng::CatchAll([&] {
    float dt = float(engine().time().deltaTime);
    float step = shootingForce * dt;
    // Until it arrives, never step past the hit point: a fast bullet at full time would
    // otherwise jump over the arrival window and the kill would never land.
    if (!arrived_) step = std::min(step, eng::Distance(transform().position(), hitPoint));
    transform().Translate(direction * step, eng::Space::World);
    if (visualTransform) visualTransform->transform().Rotate(eng::kForward, kSpinDegreesPerSecond * dt);
    if (!arrived_ && eng::Distance(transform().position(), hitPoint) <= kArrivalDistance) {
      arrived_ = true;
      if (!isEnemyShot && hitTransform && hitTransform->GetComponent<LocationDamage>()) Hit();
    } else if (arrived_) {
      sinceHit_ += dt;
      BulletTimeController* btc = BulletTimeController::Instance.get();
      if (sinceHit_ >= kStrayLifetime && !(btc && btc->activeBullet.get() == this))
        engine().Destroy(gameObject());
    }
  });
}

void Bullet::LandNow() {
  eng::CatchAll([&] {
    if (arrived_) return;
    transform().SetPosition(hitPoint);
    arrived_ = true;
    if (!isEnemyShot && hitTransform && hitTransform->GetComponent<LocationDamage>()) Hit();
  });
}

void Bullet::Hit() {
  if (audioSource) {
    audioSource->Stop();
    if (hitSound) audioSource->PlayOneShot(hitSound);
  }
  isEnemyShot = true;
  auto* zone = hitTransform->GetComponent<LocationDamage>();
  eng::GameObject* creature = zone->parent.get();
  if (creature) {
    if (creature->CompareTag("Pteranodon")) {
      if (auto* anim = creature->GetComponent<eng::Animation>()) anim->Play();
    } else if (ShotCreature* ai = creature->GetComponent<ShotCreature>(); ai && ai->_isWildAnimal()) {
      eng::Animation* anim =
          creature->transform().childCount() > 0
              ? creature->transform().GetChild(0).gameObject()->GetComponent<eng::Animation>()
              : nullptr;
      if (anim) anim->Play("die");
    } else if (auto* anim = creature->GetComponent<eng::Animation>()) {
      anim->Play();
    }
  }
  zone->ApplyDamage(200);
  // The gun only sends this bullet for a shot it judged lethal with its own damage. Where 200
  // on this zone falls short (Trophy Hunt's multiplied damage on a weak zone) the creature
  // would live on frozen, with the player's look locked for good: finish it here.
  if (CharacterDamage* health = zone->CharacterDamageComponent.get(); health && !health->die)
    zone->Kill_At_SingleShot();
  if (bloodEffect) {
    eng::GameObject* blood = engine().Instantiate(bloodEffect, hitPoint, eng::LookRotation(-direction));
    engine().Destroy(blood, 2);
  }
}
