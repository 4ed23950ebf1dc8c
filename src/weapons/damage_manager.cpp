/*
 * Keeps a body's health in whole points and splits a death into two steps. ApplyDamage records the
 * hit and lowers hp; a later OnUpdate finds hp spent and calls Dead, which leaves a posed corpse,
 * passes on the score of a non-player, reports to the game manager and plays the sound.
 */
#include "weapons/damage_manager.h"

#include "gameplay/game_manager_script.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"

DamageManager::DamageManager() {
  Expose("Dead", [this](const std::any& a) { Dead(a.has_value() ? std::any_cast<int>(a) : deadsuffix); });
}

void DamageManager::VisitFields(eng::FieldVisitor& v) {
  v.Visit("deadbody", deadbody);
  v.Visit("DeadBodyLifeTime", DeadBodyLifeTime);
  v.Visit("hitsound", hitsound);
  v.Visit("hp", hp);
  v.Visit("GiveScore", GiveScore);
  v.Visit("distancedamage", distancedamage);
  v.Visit("IsPlayer", IsPlayer);
  v.Visit("deadsuffix", deadsuffix);
  v.Visit("hitvelocity", hitvelocity);
  v.Visit("hitobject", hitobject);
  v.Visit("hitpoint", hitpoint);
  v.Visit("loadOnce", loadOnce);
  v.Visit("playerDeadSound", playerDeadSound);
}

void DamageManager::OnStart() { playerDeadSound = gameObject()->GetComponent<eng::AudioSource>(); }

bool DamageManager::ApplyDamage(int damage, const eng::Vec3& velosity, eng::GameObject* hit, float distance) {
  if (hp < 1) return true;
  hitvelocity = velosity;
  hitobject = hit;
  // Sent before hp is lowered, so a receiver that reads hp during the message still sees the value
  // from before this hit.
  gameObject()->SendMessage("OnHit", std::any(damage));
  distancedamage = distance;
  hp -= damage;
  return hp < 1;
}

bool DamageManager::ApplyDamage(int damage, const eng::Vec3& velosity, eng::GameObject* hit, float distance,
                                int suffix) {
  if (hp < 1) return true;
  // Stored after the check above, so a hit on a body already dead cannot change the suffix its
  // death is scored with.
  deadsuffix = suffix;
  return ApplyDamage(damage, velosity, hit, distance);
}

void DamageManager::OnUpdate() {
  // Bites keep hp at or below 0 on later frames; the death runs once.
  if (hp <= 0 && !loadOnce) {
    // Set before Dead runs, so a death that throws part-way is not started again on the next
    // frame.
    loadOnce = true;
    Dead(deadsuffix);
  }
}

void DamageManager::CopyTransformsRecurse(eng::Transform& src, eng::Transform& dst) {
  // The parent is placed before its children, because moving it afterwards would carry them away
  // from the world poses just copied.
  dst.SetPosition(src.position());
  dst.SetRotation(src.rotation());
  // Copy first: moving "FX" changes the living object's children.
  std::vector<eng::GameObject*> dstChildren = dst.children();
  for (eng::GameObject* child : dstChildren)
    if (eng::Transform* same = src.Find(child->name); same && same->parent() == &src)
      CopyTransformsRecurse(*same, child->transform());
  if (eng::Transform* fx = src.Find("FX"); fx && fx->parent() == &src) fx->SetParent(&dst);
}

void DamageManager::AfterDead(int suffix) {
  for (ScoreManager* score : engine().FindObjectsOfType<ScoreManager>())
    if (eng::ComponentOf(score)->enabled()) {
      // The first enabled manager takes the score; the break keeps a second one from counting it
      // again.
      score->AddScore(GiveScore, suffix, distancedamage);
      break;
    }
}

void DamageManager::Dead(int suffix) {
  if (!deadbody.empty()) {
    const eng::Template& t = deadbody[std::size_t(eng::Random::Range(0, int(deadbody.size())))];
    eng::GameObject* body = engine().Instantiate(t, transform().position(), transform().rotation());
    CopyTransformsRecurse(transform(), body->transform());
    engine().Destroy(body, DeadBodyLifeTime);
  }
  if (!IsPlayer) AfterDead(suffix);
  GameManagerScript::Instance->GameOverFunc(IsPlayer ? GameOverReason::Bitten : GameOverReason::None);
  if (playerDeadSound) playerDeadSound->Play();
}
