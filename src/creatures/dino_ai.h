#pragma once
// A walking creature's locomotion: moves it over the navigation mesh through its agent and
// plays its named clips ("walk", "run", "idle", "bite", "die"). The gun, the bullet-time shot,
// the level and the waypoint walker steer it through the few operations below.
#include "gameplay/creature_control.h"
#include "platform/animation/animation.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/navigation/nav_agent.h"
#include "weapons/creature_camera_rig.h"

class DinoAI : public eng::Component, public ShotCreature, public CreatureLocomotion {
  ENG_COMPONENT(DinoAI)
 public:
  DinoAI();

  eng::Ref<eng::NavMeshAgent> agent;  // looked up on the same object at scene start
  eng::Ref<eng::Animation> anim;
  float walkSpeed = 0;
  float runSpeed = 0;
  float walkAnimationSpeed = 1;
  float runAnimationSpeed = 1;
  float dieAnimationSpeed = 1;
  float biteAnimationSpeed = 1;
  bool notRunCheck = false;
  int runTime = 5;            // seconds a hit creature runs before it walks again
  bool tryEscape = false;     // runs instead of walking along its route
  bool isWildAnimal = false;  // its death clip lives on its first child
  // DollyCart and DollyTrack (own bullet-time cart and rail templates) come from CreatureCameraRig.
  bool _isWildAnimal() const override { return isWildAnimal; }

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void SetDestination(eng::Transform* Pos);
  // A hit: run for runTime seconds, then walk.
  void PlayAnim() override;
  void ChangeToWalk();
  void PlayRunAnim() override;
  void ChangeToIdle();
  // The bullet-time shot holds the creature still until the bullet lands.
  void Freeze(bool isFreezed) override;

  // Whether the creature's health says it is dead.
  bool IsDead() const;
  // Held by the bullet-time shot: its walker must not chase or bite until released.
  bool IsFrozen() const { return frozen_; }

 private:
  bool frozen_ = false;
};
