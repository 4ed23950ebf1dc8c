#include "weapons/character_damage.h"

#include "gameplay/dino_count_script.h"
#include "gameplay/game_manager_script.h"
#include "gameplay/level_manager.h"
#include "platform/animation/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/rigidbody.h"
#include "state/progress_store.h"
#include "weapons/body_settle.h"
#include "weapons/bullet_time_controller.h"

using GameMode = GameManagerScript::GameMode;

CharacterDamage::CharacterDamage() {
  Expose("ApplyDamage", [this](float a) { ApplyDamage(a); });
  Expose("ApplyDamage_SingleShot", [this] { ApplyDamage_SingleShot(); });
  Expose("Die", [this] { Die(); });
  Expose("Other_Dinos_Active", [this] { Other_Dinos_Active(); });
}

void CharacterDamage::VisitFields(eng::FieldVisitor& v) {
  v.Visit("hitPoints", hitPoints);
  v.Visit("dinoAnim", dinoAnim);
  std::string sound = eng::ClipName(dieSound);
  v.VisitReadOnly("dieSound", sound);
  v.Visit("bodyStayTime", bodyStayTime);
  v.Visit("die", die);
  v.Visit("levelManager", levelManager);
  v.Visit("mapMarker", mapMarker);
  v.Visit("healthBar", healthBar);
  v.Visit("healthCanvas", healthCanvas);
  v.Visit("isDamageable", isDamageable);
  v.Visit("isSafariMode", isSafariMode);
  v.Visit("isCarnivorous", isCarnivorous);
  v.Visit("wayPointScriptRef", wayPointScriptRef);
  std::string k = kind;  // read only: a write lands in the copy
  v.VisitReadOnly("kind", k);
}

void CharacterDamage::ShowHealthCanvas(bool on) {
  if (!healthCanvas) return;
  healthCanvas->SetEnabled(on);
  if (auto* board = healthCanvas->gameObject()->GetComponent<HealthBarBoard>()) board->SetBoardEnabled(on);
}

void CharacterDamage::OnEnable() {
  eng::CatchAll([&] {
    mapMarker = gameObject()->GetComponent<CreatureMarker>();
    auto safariSetUp = [&] {
      isSafariMode = true;
      hitPoints = 200;
      isCarnivorous = CompareTag("Carnivorous");
      wayPointScriptRef = gameObject()->GetComponent<CreatureWalker>();
    };
    auto dailyTest = [&] {
      if (store::Flag(keys::DailyMissionMode) || store::Flag(keys::DailyMissionModeMenu)) isDamageable = true;
    };
    if (store::Flag(keys::CampaignMode)) {
    } else if (store::Flag(keys::SafariMode)) {
      safariSetUp();
    } else if (store::Flag(keys::SafariEscapeMode)) {
      safariSetUp();
      dailyTest();
    } else {
      isDamageable = false;
      dailyTest();
    }
    ShowHealthCanvas(false);
  });
}

void CharacterDamage::ApplyDamage(float damage) {
  eng::CatchAll([&] {
    // A single-shot kill leaves hit points above 0: a later hit (a slow bullet still in the
    // air) must not run the death a second time and count the kill twice.
    if (hitPoints <= 0 || die) return;
    if (hitPoints - damage <= 0) {
      hitPoints = 0;
    } else {
      if (isDamageable) {
        ShowHealthCanvas(true);
        isDamageable = false;
      }
      // A Safari carnivore without a walker still takes the wound.
      if (isSafariMode && isCarnivorous && wayPointScriptRef && wayPointScriptRef->_canAttack())
        wayPointScriptRef->Set_steadyAttack(true);
      hitPoints -= damage;
    }
    // One divisor for every mode: a 100-point creature's bar never shows more than half.
    if (healthBar) healthBar->fillAmount = hitPoints / 200.0f;
    if (hitPoints <= 0) {
      Die();
      if (healthCanvas && healthCanvas->enabled()) ShowHealthCanvas(false);
    }
  });
}

void CharacterDamage::ApplyDamage_SingleShot() {
  eng::CatchAll([&] { Die(); });
}

void CharacterDamage::Other_Dinos_Active() {
  eng::CatchAll([&] { levelManager->Other_Dinos_Attack(gameObject()); });
}

void CharacterDamage::Die() {
  eng::CatchAll([&] {
    if (mapMarker) mapMarker->Set_isActive(false);
    if (healthBar) healthBar->SetEnabled(false);
    if (dieSound)
      if (auto* source = gameObject()->GetComponent<eng::AudioSource>()) source->PlayOneShot(dieSound);

    GameManagerScript* gm = GameManagerScript::Instance.get();
    bool pteranodon = CompareTag("Pteranodon");
    if (!pteranodon && gm && (gm->gameMode == GameMode::HuntingMode || gm->gameMode == GameMode::SafariMode))
      Other_Dinos_Active();
    if (auto* agent = gameObject()->GetComponent<eng::NavMeshAgent>()) agent->SetEnabled(false);
    // A template without a clip still dies and counts.
    if (dinoAnim) dinoAnim->Play("die");
    engine().Destroy(gameObject(), bodyStayTime);
    die = true;

    if (pteranodon) {
      // The counter is read before this kill is added: 1 left means this was the last one.
      bool last = levelManager && levelManager->dinoCountScript &&
                  levelManager->dinoCountScript->thiscount - DinoCountScript::dinoCount == 1;
      // Only the end of a bullet-time view drops a hanging flyer: killed without one (too
      // close, a single-shot kill, no clear camera) it would hang in the sky for good.
      BulletTimeController* btc = BulletTimeController::Instance.get();
      bool viewRunning = btc && btc->activeBullet;
      if (last && gm && !gm->lowEndDevice && viewRunning) {
        gm->lastPetradon = gameObject();  // hangs until the bullet-time view ends
      } else {
        auto* body = gameObject()->AddComponent<eng::Rigidbody>();
        body->mass = 500;
      }
    } else if (!gameObject()->GetComponent<BodySettle>()) {
      gameObject()->AddComponent<BodySettle>();  // a death ends on the ground
    }
    DinoCountScript::dinoCount += 1;

    if (gameObject()->GetComponent<CreatureWalker>() && gm) gm->HidePainUI();
    for (auto* tween : gameObject()->GetComponents<eng::Tween>()) tween->Kill();
  });
}
