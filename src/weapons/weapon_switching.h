#pragma once
// The gun holder: one child per gun number (0-5 other guns, 6-11 sniper rifles, 12 the Safari
// gun, 13 the daily-mission gun); exactly the selected one is active.
#include "gameplay/gun_selection.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class WeaponSwitching : public eng::Component, public GunSelection {
  ENG_COMPONENT(WeaponSwitching)
 public:
  WeaponSwitching();

  int selectedWeapons = 0;            // set by the gameplay controller from the equipped gun
  eng::Ref<eng::GameObject> btnZoom;  // the scope button
  eng::Ref<eng::GameObject> topBar;   // hidden while scoped

  void Set_selectedWeapons(int gun) override { selectedWeapons = gun; }

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void SelectWeapons();
  // The scope button shows for sniper rifles only, and never during the tutorial.
  void IsSniper(int weaponNumber);
};
