#pragma once
// A creature's health on its root object: hit points, the floating health bar, the death
// (clip, sound, minimap marker, the kill count) and, in Trophy Hunt and Safari, the level's
// reaction of the survivors.
#include <string>

#include "platform/animation/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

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
  // The creature's minimap marker (a component on the same object with a bool field
  // "isActive"); looked up by type name when enabled.
  eng::Ref<eng::Component> mapMarker;
  eng::Ref<eng::Image> healthBar;
  eng::Ref<eng::Canvas> healthCanvas;  // carries a BillBoard too
  bool isDamageable = true;            // show the bar at the first wound
  bool isSafariMode = false;
  bool isCarnivorous = false;
  eng::Ref<eng::Component> wayPointScriptRef;  // WayPointScript (fields canAttack, steadyAttack)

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

  // Type names of the peers reached without including their headers.
  static constexpr const char* kMapMarkerType = "MapMarker";
  static constexpr const char* kBillBoardType = "BillBoard";
  static constexpr const char* kWayPointScriptType = "WayPointScript";

 private:
  void ShowHealthCanvas(bool on);
};
