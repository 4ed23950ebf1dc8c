/*
 * Keeps one child object active as the held weapon, chosen by its index among the children. The
 * scroll wheel moves the index, and SelectWeapons then applies it and sets the zoom button to
 * match.
 */
#include "weapons/weapon_switching.h"

#include "gameplay/game_manager_script.h"
#include "platform/core/errors.h"
#include "platform/input/input.h"

WeaponSwitching::WeaponSwitching() {
  Expose("SelectWeapons", [this] { SelectWeapons(); });
  Expose("IsSniper", [this](int a) { IsSniper(a); });
}

void WeaponSwitching::VisitFields(eng::FieldVisitor& v) {
  v.Visit("selectedWeapons", selectedWeapons);
  v.Visit("btnZoom", btnZoom);
  v.Visit("topBar", topBar);
}

void WeaponSwitching::OnStart() { SelectWeapons(); }

void WeaponSwitching::OnUpdate() {
  eng::CatchAll([&] {
    int before = selectedWeapons;
    int count = transform().childCount();
    float wheel = eng::Input::GetAxis(eng::input_names::kScrollWheel);
    if (wheel > 0) {
      // Wraps at both ends: with three weapons, scrolling up from 2 gives 0 and scrolling down
      // from 0 gives 2.
      selectedWeapons = selectedWeapons >= count - 1 ? 0 : selectedWeapons + 1;
      IsSniper(selectedWeapons);
    }
    if (wheel < 0) {
      selectedWeapons = selectedWeapons <= 0 ? count - 1 : selectedWeapons - 1;
      IsSniper(selectedWeapons);
    }
    if (before != selectedWeapons) SelectWeapons();
  });
}

void WeaponSwitching::SelectWeapons() {
  eng::CatchAll([&] {
    int i = 0;
    // Loops over a copy, so the walk stays valid even if activating a weapon changes the child
    // list.
    for (eng::GameObject* gun : std::vector<eng::GameObject*>(transform().children()))
      gun->SetActive(i++ == selectedWeapons);
    IsSniper(selectedWeapons);
  });
}

void WeaponSwitching::IsSniper(int weaponNumber) {
  eng::CatchAll([&] {
    // Indices 6 to 11 get the zoom button, so reordering the children changes which weapons have
    // it.
    bool sniper = weaponNumber >= 6 && weaponNumber <= 11;
    bool tutorial = GameManagerScript::Instance && GameManagerScript::Instance->showTutorial;
    btnZoom->SetActive(sniper && !tutorial);
  });
}
