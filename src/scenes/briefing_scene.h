#pragma once
// The briefing of a gameplay scene: the cut scenes of every level (cameras, posed creatures,
// the Safari Escape flight with its opening jeep), the typed briefing with its start and skip
// buttons, the daily missions' objects, the gun and skin offers and the Cut_Scene_Manager
// that opens the level. Content from content/presentation/ (briefing_content.h).
#include <array>
#include <vector>

#include "frontend/cut_scene_manager.h"
#include "platform/core/engine.h"
#include "scenes/briefing_content.h"
#include "scenes/environment.h"
#include "scenes/level_content.h"

class EnviroReposition;
class GameManagerScript;

namespace briefing_scene {

struct SceneRefs {
  GameManagerScript* gameManager = nullptr;
  eng::GameObject* gameplayRoot = nullptr;       // all_GamePlay_Objects, inactive as built
  eng::GameObject* bottomBar = nullptr;          // carries a Canvas
  eng::GameObject* environment = nullptr;        // environmnet
  std::array<eng::GameObject*, 6> vegetation{};  // in kVegetationGroups order
  std::vector<eng::GameObject*> hideOnLowEnd;
  eng::GameObject* hideInFlight = nullptr;  // scenery animals the Safari Escape flight hides
  EnviroReposition* enviroTiles = nullptr;  // the ride's roadside tiles (Safari Escape)
  const environment::Settings* env = nullptr;
};

// The model-only creature templates of the cut scenes, in Cut_Scene_Dinos kind order.
std::vector<eng::Template> CutSceneTemplates();

// Builds the briefing into the scene and returns its manager (object "Cut_Scene_Manager").
Cut_Scene_Manager* Build(eng::Engine& e, const SceneRefs& refs, const content::LevelSet& levels,
                         const content::Presentation& shows);

}  // namespace briefing_scene
