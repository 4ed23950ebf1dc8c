#pragma once
// What the level's reaction to a death needs of the surviving creatures, and a creature's health
// of its walker. Both live in the creatures module above this one: DinoAI implements
// CreatureLocomotion, WayPointScript implements CreatureWalker.

class CreatureLocomotion {
 public:
  virtual ~CreatureLocomotion() = default;
  // Flee: the run clip at run speed.
  virtual void PlayRunAnim() = 0;
};

class CreatureWalker {
 public:
  virtual ~CreatureWalker() = default;
  virtual bool _canAttack() const = 0;
  // Closer than this the creature chases the player.
  virtual void Set_MinAttackDist(float dist) = 0;
  // Chase or bite whatever the attack distance (a wounded Safari carnivore).
  virtual void Set_steadyAttack(bool on) = 0;
};
