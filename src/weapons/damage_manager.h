#pragma once
// The player's health (the sniper and the walking body both carry one). Creatures bite it;
// at 0 the death runs once: a dead body, the loss, the death sound.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

// Where the scores of non-player bodies go, when the scene has one (none of this game's do).
class ScoreManager {
 public:
  virtual ~ScoreManager() = default;
  virtual void AddScore(int score, int suffix, float distance) = 0;
};

class DamageManager : public eng::Component {
  ENG_COMPONENT(DamageManager)
 public:
  DamageManager();

  std::vector<eng::Template> deadbody;
  float DeadBodyLifeTime = 10;
  std::vector<eng::AudioClipPtr> hitsound;
  int hp = 100;
  int GiveScore = 0;
  float distancedamage = 0;
  bool IsPlayer = true;
  int deadsuffix = 0;
  eng::Vec3 hitvelocity{0, 0, 0};
  eng::Ref<eng::GameObject> hitobject;
  eng::Vec3 hitpoint{0, 0, 0};
  bool loadOnce = false;
  eng::Ref<eng::AudioSource> playerDeadSound;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Returns whether the body is now dead (hp < 1). Sends "OnHit" to the object first.
  bool ApplyDamage(int damage, const eng::Vec3& velosity, eng::GameObject* hit, float distance);
  bool ApplyDamage(int damage, const eng::Vec3& velosity, eng::GameObject* hit, float distance, int suffix);
  void Dead(int suffix);
  void AfterDead(int suffix);

  // The dead body takes the living object's pose, child by child where names match; a child
  // named "FX" of the living object moves under the dead body.
  static void CopyTransformsRecurse(eng::Transform& src, eng::Transform& dst);
};
