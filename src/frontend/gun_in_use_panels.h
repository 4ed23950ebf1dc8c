#pragma once
// The two weapon panels of the menu until the full weapon screens come: each shows the gun in
// use of its inventory, writes it as the gun for the next hunt and leads back to the mode's
// level list or on to the loading panel.
#include <vector>

#include "arsenal/weapon_screens.h"
#include "arsenal/weapons_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class GunInUsePanels : public eng::Component, public WeaponScreens {
  ENG_COMPONENT(GunInUsePanels)
 public:
  GunInUsePanels();

  WeaponsData* sniperGunsData = nullptr;  // data assets: live for the whole run
  WeaponsData* otherGunsData = nullptr;
  eng::Ref<eng::Text> sniperGunName, otherGunName;
  std::vector<eng::Ref<eng::GameObject>> btnBack;  // each carries an OpenMenu

  void VisitFields(eng::FieldVisitor& v) override;

  void Sniper_Gun_Status() override;
  void Other_Guns_Status() override;
  void Set_BackBtn_Status(int selectedMode) override;
};
