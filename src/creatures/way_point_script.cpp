#include "creatures/way_point_script.h"

#include <cmath>

#include "creatures/dino_ai.h"
#include "gameplay/game_manager_script.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "weapons/character_damage.h"
#include "weapons/damage_manager.h"

namespace {

bool WalkingControls() {
  return GameManagerScript::Instance->playerControl == GameManagerScript::Control::non_sniper;
}

}  // namespace

WayPointScript::WayPointScript() {
  Expose("AttackPlayer", [this] { AttackPlayer(); });
  Expose("BitePlayer", [this] { BitePlayer(); });
}

void WayPointScript::VisitFields(eng::FieldVisitor& v) {
  v.Visit("waypoints", waypoints);
  v.Visit("num", num);
  v.Visit("minDist", minDist);
  v.Visit("rand", rand);
  v.Visit("dist", dist);
  v.Visit("dist2", dist2);
  v.Visit("agentScript", agentScript);
  v.Visit("Once", Once);
  v.Visit("MinBiteDist", MinBiteDist);
  v.Visit("MinAttackDist", MinAttackDist);
  v.Visit("Shooter", Shooter);
  v.Visit("dmg", dmg);
  v.Visit("canAttack", canAttack);
  v.Visit("aSource", aSource);
  v.Visit("Sniper_Player", Sniper_Player);
  v.Visit("Walker_Player", Walker_Player);
  v.Visit("steadyAttack", steadyAttack);
  v.Visit("mbd", mbd);
  v.Visit("idle", idle);
  v.Visit("painFadeObj", painFadeObj);
  v.Visit("PainColor", PainColor);
  v.Visit("painTexture", painTexture);
  v.Visit("notOnce", notOnce);
  v.Visit("biteDamagePerSecond", biteDamagePerSecond);
  v.Visit("bodyBlock", bodyBlock);
}

// With a bite taking one point per update, a fall from 195 to 190 starts the sound four times, at
// 194, 193, 192 and 191.
bool WayPointScript::InBiteSoundBand(int hp) {
  return (hp >= 191 && hp <= 194) || (hp >= 121 && hp <= 124) || (hp >= 81 && hp <= 84) ||
         (hp >= 11 && hp <= 14);
}

void WayPointScript::HeadFor(int index) {
  agentScript->SetDestination(&eng::At(waypoints, index)->transform());
}

void WayPointScript::OnStart() {
  eng::CatchAll([&] {
    // The last waypoint first, then on from the first. An empty route ends the set-up here.
    num = int(waypoints.size()) - 1;
    eng::Need(gameObject()->GetComponent<DinoAI>(), "DinoAI")
        .SetDestination(&eng::At(waypoints, num)->transform());
    aSource = gameObject()->GetComponent<eng::AudioSource>();
    agentScript = gameObject()->GetComponent<DinoAI>();
    dmg = gameObject()->GetComponent<CharacterDamage>();
    // Kept before a bite widens MinBiteDist to 10; AttackPlayer puts this value back.
    mbd = MinBiteDist;
    Shooter = WalkingControls() ? Walker_Player : Sniper_Player;
    if (idle) agentScript->ChangeToIdle();
  });
}

void WayPointScript::OnUpdate() {
  eng::CatchAll([&] {
    if (eng::Time().timeScale == 0 || idle) return;
    // A chase or a bite would switch the agent and the clip back on under the bullet-time
    // shot, and a bite would keep hurting the player while the bullet flies.
    if (agentScript && agentScript->IsFrozen()) return;
    if (!dmg->die) {
      const eng::Vec3 here = transform().position();
      if (!steadyAttack) {
        dist = eng::Distance(here, eng::At(waypoints, num)->transform().position());
        dist2 = eng::Distance(here, Shooter->transform().position());
        // With canAttack set and the defaults 5 and 30, a player at 20 is chased and one at 4 is
        // bitten. The bite raises MinBiteDist to 10, so at 7 he is still bitten; past 10 the chase
        // resumes and sets the limit back to 5.
        if (canAttack && MinBiteDist < dist2 && dist2 < MinAttackDist)
          AttackPlayer();
        else if (canAttack && dist2 < MinBiteDist)
          BitePlayer();
        else
          FollowRoute();
      } else if (canAttack) {
        // No upper limit applies here: a player 200 away is still chased, and the route is not
        // walked.
        dist = eng::Distance(here, eng::At(waypoints, num)->transform().position());
        dist2 = eng::Distance(here, Shooter->transform().position());
        if (dist2 > MinBiteDist)
          AttackPlayer();
        else if (dist2 < MinBiteDist)
          BitePlayer();
      }
    }
    Bite();
  });
}

bool WayPointScript::Hunting() const { return hunting_ && !(dmg && dmg->die); }

bool WayPointScript::Biting() const { return biting_ && Hunting(); }

void WayPointScript::FollowRoute() {
  hunting_ = biting_ = false;
  if (agentOffByBite_ && !agentScript->agent->isStopped) {
    // The player got away from a bite: walk on instead of standing where the bite ended
    // (a frozen creature's agent is held stopped and stays off).
    agentOffByBite_ = false;
    agentScript->agent->SetEnabled(true);
    Once = false;
  }
  if (!Once) {
    if (agentScript->tryEscape)
      agentScript->PlayRunAnim();
    else
      agentScript->ChangeToWalk();
    HeadFor(num);
    Once = true;
  }
  if (dist < minDist) {
    if (rand)
      num = eng::Random::Range(0, int(waypoints.size()));
    else
      num = num + 1 >= int(waypoints.size()) ? 0 : num + 1;
    HeadFor(num);
  }
}

void WayPointScript::Bite() {
  if (!agentScript->anim->IsPlaying("bite") || dmg->die) return;
  DamageManager& health = eng::Need(Shooter->GetComponent<DamageManager>(), "player's DamageManager");
  // A bite hurts by game time, not by frames: the same bite at 60 Hz and at 144 Hz.
  int damage = BiteDamage(eng::Time().deltaTime);
  if (damage > 0) {
    if (WalkingControls()) {
      health.hp -= damage;
      if (health.hp <= 0) notOnce = true;
    } else {
      health.ApplyDamage(damage, eng::Vec3(0), nullptr, 0);
    }
    if (InBiteSoundBand(health.hp)) aSource->Play();
  }
  GameManagerScript::Instance->ShowPainUI();
}

int WayPointScript::BiteDamage(double seconds) {
  biteOwed_ += double(biteDamagePerSecond) * seconds;
  // The small margin keeps 60 frames of 1/60 s at one point each despite rounding.
  int whole = int(std::floor(biteOwed_ + 1e-6));
  biteOwed_ -= whole;
  return whole;
}

void WayPointScript::OnLateUpdate() {
  eng::CatchAll([&] {
    // The player's body holds a biter at arm's length: walking into it, or a fast chase's
    // last step, would put its head through the camera.
    if (!Biting() || !Shooter) return;
    eng::Vec3 from = Shooter->transform().position(), here = transform().position();
    eng::Vec3 away{here.x - from.x, 0, here.z - from.z};
    float flat = std::sqrt(away.x * away.x + away.z * away.z);
    float hold = bodyBlock * mbd;
    if (flat >= hold) return;
    away = flat > 1e-4f ? away / flat : -transform().forward();
    transform().SetPosition({from.x + away.x * hold, here.y, from.z + away.z * hold});
  });
}

void WayPointScript::AttackPlayer() {
  eng::CatchAll([&] {
    Once = false;
    hunting_ = true;
    biting_ = false;
    MinBiteDist = mbd;
    agentScript->PlayRunAnim();
    agentOffByBite_ = false;
    agentScript->agent->SetEnabled(true);
    agentScript->SetDestination(&Shooter->transform());
  });
}

void WayPointScript::BitePlayer() {
  eng::CatchAll([&] {
    Once = true;
    hunting_ = biting_ = true;
    MinBiteDist = 10;
    agentScript->agent->SetEnabled(false);
    agentOffByBite_ = true;
    transform().LookAt(Shooter->transform().position());
    agentScript->anim->Play("bite");
  });
}
