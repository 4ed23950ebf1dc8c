#pragma once
// The menu scene headless, with the store set up before it loads.
#include <string>

#include "flow/flow_fixture.h"
#include "frontend/levels_handler.h"
#include "frontend/menu_handler.h"
#include "frontend/mode_handler.h"
#include "frontend/scroll_snap_rect2.h"
#include "frontend/settings_handler.h"
#include "frontend/store_handler.h"
#include "scenes/menu_scene.h"
#include "state/menu_modes.h"
#include "state/scene_flow.h"

class MenuFixture : public FlowTest {
 protected:
  MenuFixture() {
    for (const char* s : scenes::kGameplay) Stub(s);
    E().scenes().Add(scenes::kMenu, game::BuildMenuScene);
    E().scenes().Add(scenes::kMenu1GB, game::BuildMenu1GBScene);
    MenuHandler::sessionStarted = true;  // no first-of-the-run interstitial unless a case asks
    MenuFlags::skipToModes = false;
  }
  // Loads the menu (the light one on a low-end device) and runs its start.
  void Load() {
    Open(store::Get(keys::LowEndDevice, 0) == 1 ? scenes::kMenu1GB : scenes::kMenu);
    Frames(1);
  }
  MenuHandler& Menu() { return *E().FindObjectOfType<MenuHandler>(); }
  LevelsHandler& Levels() { return *E().FindObjectOfType<LevelsHandler>(); }
  void CloseAllPopups() {
    for (auto* p : Menu().Popups()) p->SetActive(false);
  }
  bool HasOutline(const std::string& button) { return Obj(button)->GetComponent<eng::Outline>() != nullptr; }
  int Outlines() { return int(E().FindObjectsOfType<eng::Outline>(true).size()); }
  int Count(const std::string& event) { return Analytics().CountOf(event); }
};
