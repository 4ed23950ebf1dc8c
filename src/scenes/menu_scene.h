#pragma once
// The menu scenes "Menu" and "Menu 1GB" (lighter, for low-memory devices): the intro, a plain
// list of every mode's levels and the loading panel that opens the chosen level.
#include <vector>

#include "arsenal/weapons_data.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "state/game_modes.h"

namespace game {

// The level list of the menu: one row of buttons per mode. Choosing a level records the mode,
// the level, its gameplay scene and the gun, as the level and weapon screens do, and opens the
// loading panel.
class PlainLevelList : public eng::Component {
  ENG_COMPONENT(PlainLevelList)
 public:
  struct Row {
    Mode mode;
    std::vector<eng::Ref<eng::Button>> buttons;  // element k: level k + 1
  };
  std::vector<Row> rows;
  eng::Ref<eng::GameObject> levelSelection;  // the list panel, hidden once a level is chosen
  eng::Ref<eng::GameObject> loadingMenu;     // the loading panel
  eng::Ref<eng::Text> coins;
  WeaponsData* sniperData = nullptr;  // data assets: live for the whole run
  WeaponsData* otherGunData = nullptr;

  PlainLevelList();
  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Open levels and modes can be chosen; the others are locked.
  void RefreshLevelStatus();
  void OpenLevel(Mode mode, int level);
};

// Names of the level buttons: campaignLevels_0 is Campaign level 1.
const char* LevelListName(Mode mode);

void BuildMenuScene(eng::Engine& engine);
void BuildMenu1GBScene(eng::Engine& engine);

}  // namespace game
