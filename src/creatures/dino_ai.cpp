/*
 * Drives a creature by pairing a clip with an agent speed, so that animation and movement change
 * together. Callers set a destination and then switch between walking, running and idling; a hit
 * runs the creature and schedules its return to walking. Death and freezing are checked when that
 * delayed call arrives, since either may have happened in the meantime.
 */
#include "creatures/dino_ai.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "weapons/character_damage.h"

// PlayAnim passes one of these names, ChangeToWalk, to Invoke, so a rename has to be made in both
// places.
DinoAI::DinoAI() {
  Expose("SetDestination", [this](eng::Transform* a) { SetDestination(a); });
  Expose("PlayAnim", [this] { PlayAnim(); });
  Expose("ChangeToWalk", [this] { ChangeToWalk(); });
  Expose("PlayRunAnim", [this] { PlayRunAnim(); });
  Expose("ChangeToIdle", [this] { ChangeToIdle(); });
  Expose("Freeze", [this](bool a) { Freeze(a); });
}

void DinoAI::VisitFields(eng::FieldVisitor& v) {
  v.Visit("agent", agent);
  v.Visit("anim", anim);
  v.Visit("walkSpeed", walkSpeed);
  v.Visit("runSpeed", runSpeed);
  v.Visit("walkAnimationSpeed", walkAnimationSpeed);
  v.Visit("runAnimationSpeed", runAnimationSpeed);
  v.Visit("dieAnimationSpeed", dieAnimationSpeed);
  v.Visit("biteAnimationSpeed", biteAnimationSpeed);
  v.Visit("notRunCheck", notRunCheck);
  v.Visit("runTime", runTime);
  v.Visit("tryEscape", tryEscape);
  v.Visit("isWildAnimal", isWildAnimal);
  // Templates cannot be listed; show whether the creature brings its own.
  bool cart = bool(DollyCart), track = bool(DollyTrack);
  v.VisitReadOnly("DollyCart", cart);
  v.VisitReadOnly("DollyTrack", track);
}

// Clip speeds are copied once here; later changes to those fields do not reach the clips through
// this class.
void DinoAI::OnStart() {
  eng::CatchAll([&] {
    agent = gameObject()->GetComponent<eng::NavMeshAgent>();
    agent->speed = walkSpeed;
    (*anim)["walk"].speed = walkAnimationSpeed;
    (*anim)["bite"].speed = biteAnimationSpeed;
    (*anim)["die"].speed = dieAnimationSpeed;
    (*anim)["run"].speed = runAnimationSpeed;
  });
}

// A creature with no health component counts as alive.
bool DinoAI::IsDead() const {
  auto* health = gameObject() ? gameObject()->GetComponent<CharacterDamage>() : nullptr;
  return health && health->die;
}

void DinoAI::SetDestination(eng::Transform* Pos) {
  eng::CatchAll([&] {
    // The walker may start before this component has looked its agent up.
    if (!agent) agent = gameObject()->GetComponent<eng::NavMeshAgent>();
    agent->SetDestination(eng::Need(Pos, "destination").position());
  });
}

void DinoAI::PlayAnim() {
  eng::CatchAll([&] {
    anim->Play("run");
    agent->speed = runSpeed;
    Invoke("ChangeToWalk", runTime);
  });
}

void DinoAI::ChangeToWalk() {
  eng::CatchAll([&] {
    // A hit's pending return to walking must not wake the creature the bullet-time shot froze.
    if (IsDead() || frozen_) return;
    anim->Play("walk");
    agent->speed = walkSpeed;
  });
}

// Unlike PlayAnim, this schedules no return to walking.
void DinoAI::PlayRunAnim() {
  eng::CatchAll([&] {
    anim->Play("run");
    agent->speed = runSpeed;
  });
}

void DinoAI::ChangeToIdle() {
  eng::CatchAll([&] {
    if (IsDead()) return;
    anim->Play("idle");
    // Zero speed holds the creature in place without clearing its destination; the walk and run
    // calls set a speed again.
    agent->speed = 0;
  });
}

void DinoAI::Freeze(bool isFreezed) {
  // Set outside the guarded block, so the flag holds even if the animation or agent calls below
  // fail.
  frozen_ = isFreezed;
  eng::CatchAll([&] {
    if (isFreezed)
      anim->Stop();
    else
      anim->Play();
    // A freeze leaves the agent disabled, so it is enabled first and isStopped is changed on an
    // active agent; the last call then disables it again when freezing.
    agent->SetEnabled(true);
    agent->isStopped = isFreezed;
    agent->SetEnabled(!isFreezed);
  });
}
