#pragma once
// A creature's health on its root object: hit points, the floating health bar, the death
// (clip, sound, minimap marker, the kill count) and, in Trophy Hunt and Safari, the level's
// reaction of the survivors.
#include <string>

#include "gameplay/creature_control.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "weapons/creature_parts.h"

class LevelManager;

class CharacterDamage : public eng::Component {
  ENG_COMPONENT(CharacterDamage)
 public:
  CharacterDamage();

  float hitPoints = 100;
  eng::Ref<eng::Animation> dinoAnim;
  eng::AudioClipPtr dieSound;  // optional
  float bodyStayTime = 10;     // seconds from death to removal
  bool die = false;
  eng::Ref<LevelManager> levelManager;  // set by the spawner
  // The creature's minimap marker, on the same object; looked up when enabled.
  eng::Ref<CreatureMarker> mapMarker;
  eng::Ref<eng::Image> healthBar;
  eng::Ref<eng::Canvas> healthCanvas;  // carries a BillBoard too (a HealthBarBoard)
  bool isDamageable = true;            // show the bar at the first wound
  bool isSafariMode = false;
  bool isCarnivorous = false;
  eng::Ref<CreatureWalker> wayPointScriptRef;  // the creature's WayPointScript

  // The creature kind's name ("TRex", "Pteranodon"...), set by the creature template; read only
  // through the field listing.
  std::string kind;

  void OnEnable() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Wound or kill; hit points never go below 0.
  void ApplyDamage(float damage);
  // Kills at once; hit points and the bar stay as they are.
  void ApplyDamage_SingleShot();
  void Die();
  // Asks the level to make the survivors flee or charge.
  void Other_Dinos_Active();

 private:
  void ShowHealthCanvas(bool on);
};
