/*
 * Makes a creature run after the jeep once a delay has passed, in Safari Escape mode. OnStart
 * settles the target and speed and starts a routine; when its wait ends, the routine sets
 * isSafariEscape, which lets OnUpdate begin moving the creature.
 */
#include "creatures/dino_cut_scene_follow.h"

#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/time.h"
#include "state/progress_store.h"

void DinoCutSceneFollow::OnStart() {
  if (!store::Flag(keys::SafariEscapeMode)) return;
  // A point riding with the jeep, where the scene gave one; else the jeep itself.
  if (!jeepPos) jeepPos = &eng::Need(engine().FindWithTag("Jeep"), "object tagged Jeep");
  speed = speed / 10;
  co = StartRoutine(StartFollowing());
}

eng::Routine DinoCutSceneFollow::StartFollowing() {
  co_await eng::WaitSeconds{startDelay};
  isSafariEscape = true;
  eng::Animation* anim = gameObject()->GetComponent<eng::Animation>();
  if (!anim) anim = gameObject()->GetComponentInChildren<eng::Animation>();
  eng::Need(anim, "clip animation").Play("run");
}

void DinoCutSceneFollow::OnUpdate() {
  if (!isSafariEscape) return;
  eng::Transform& t = transform();
  const eng::Vec3 jeep = jeepPos->transform().position();
  // Within 10 units the creature neither moves nor turns.
  if (eng::Distance(t.position(), jeep) < 10) return;
  // The default speed of 10 has become 1 by now, so a 0.02 second frame covers 2% of the gap: 1
  // unit out of 50. The clamp keeps a long frame from overshooting the jeep.
  const float share = eng::Clamp01(speed * float(eng::Time().deltaTime));
  t.SetPosition(t.position() + (jeep - t.position()) * share);
  t.LookAt(jeep);
}

// Cancels a start still waiting out its delay.
void DinoCutSceneFollow::OnDisable() { StopRoutine(co); }

void DinoCutSceneFollow::VisitFields(eng::FieldVisitor& v) {
  v.Visit("isSafariEscape", isSafariEscape);
  v.Visit("startDelay", startDelay);
  v.Visit("jeepPos", jeepPos);
  v.Visit("speed", speed);
}
