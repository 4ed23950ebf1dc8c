#pragma once
// The visible slow-motion bullet of the last shot: flies to the point the ray hit and applies
// the killing hit when it gets there.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Bullet : public eng::Component {
  ENG_COMPONENT(Bullet)
 public:
  eng::Ref<eng::GameObject> visualTransform;  // the model, spun about its forward axis
  eng::Ref<eng::GameObject> hitTransform;     // the hit collider's object
  bool isEnemyShot = false;                   // the hit has been applied
  float shootingForce = 0;                    // world units per second
  eng::Vec3 direction{0, 0, 1};
  eng::Vec3 hitPoint{0, 0, 0};
  eng::Template bloodEffect;
  eng::Ref<eng::AudioSource> audioSource;
  eng::AudioClipPtr hitSound, bulletFly;

  static constexpr float kArrivalDistance = 0.1f;
  static constexpr float kSpinDegreesPerSecond = 1200;
  // A bullet no sequence follows removes itself this long (game seconds) after arriving.
  static constexpr float kStrayLifetime = 5;

  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void Launch(float shootingForce, eng::GameObject* hitTransform, const eng::Vec3& hitPoint);
  // Lands the hit now if it has not landed yet (the sequence ending before a slow bullet arrives).
  void LandNow();
  float GetBulletSpeed() const { return shootingForce; }
  eng::GameObject* GetHitEnemyTransform() const { return hitTransform.get(); }

 private:
  void Hit();
  bool arrived_ = false;  // reached the hit point once (hit or not)
  float sinceHit_ = 0;
};
