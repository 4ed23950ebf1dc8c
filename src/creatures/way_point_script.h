#pragma once
// Decides each frame whether a creature walks its route of waypoints, chases the player or
// bites him, and turns bites into damage to the player's health.
#include <vector>

#include "gameplay/creature_control.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class DinoAI;
class CharacterDamage;

class WayPointScript : public eng::Component, public CreatureWalker {
  ENG_COMPONENT(WayPointScript)
 public:
  WayPointScript();

  std::vector<eng::Ref<eng::GameObject>> waypoints;  // the route
  int num = 0;                                       // waypoint the creature heads for
  float minDist = 3;                                 // a waypoint is reached closer than this
  bool rand = false;                                 // next waypoint at random
  float dist = 0;                                    // to the current waypoint, each frame
  float dist2 = 0;                                   // to the player, each frame
  eng::Ref<DinoAI> agentScript;
  bool Once = false;                  // the route was resumed after the last chase
  float MinBiteDist = 5;              // bites closer than this (10 while biting)
  float MinAttackDist = 30;           // chases closer than this
  eng::Ref<eng::GameObject> Shooter;  // the player body being hunted
  eng::Ref<CharacterDamage> dmg;
  bool canAttack = false;
  eng::Ref<eng::AudioSource> aSource;  // plays the bite sound
  eng::Ref<eng::GameObject> Sniper_Player;
  eng::Ref<eng::GameObject> Walker_Player;
  bool steadyAttack = false;  // chase or bite whatever the attack distance
  float mbd = 0;              // the template's MinBiteDist
  bool idle = false;          // stands still and never acts
  eng::Ref<eng::GameObject> painFadeObj;
  eng::Vec4 PainColor{0.221f, 0, 0, 0.44f};
  eng::Ref<eng::Image> painTexture;
  static inline bool biting = false;
  bool notOnce = false;            // the walking player's health has reached 0
  float biteDamagePerSecond = 60;  // health points a bite takes per second of game time
  float bodyBlock = 0.8f;          // a biter is held this share of its bite distance from the player

  bool _canAttack() const override { return canAttack; }
  void Set_MinAttackDist(float d) override { MinAttackDist = d; }
  void Set_steadyAttack(bool on) override { steadyAttack = on; }

  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Chase: run at the player, re-targeted every frame.
  void AttackPlayer();
  // Bite: stand, face the player and play the bite clip.
  void BitePlayer();
  // Alive and chasing or biting the player (the HUD shows where from).
  bool Hunting() const;
  bool Biting() const;

  // Bites repeat their sound in these bands of the player's health.
  static bool InBiteSoundBand(int hp);
  // Whole health points a bite of this many seconds takes; the fraction carries to the next.
  int BiteDamage(double seconds);

 private:
  void FollowRoute();
  void Bite();
  void HeadFor(int index);
  // The agent was switched off by a bite (not by a freeze).
  bool agentOffByBite_ = false;
  double biteOwed_ = 0;
  bool hunting_ = false, biting_ = false;  // fraction of a health point carried between frames
};

ENG_RESET_WITH_ENGINE(WayPointScript, biting, false);
