#include "scenes/registry.h"

#include "scenes/demo_scene.h"

namespace game {

void RegisterScenes(eng::SceneRegistry& scenes) { scenes.Add("Demo", BuildDemoScene, 0); }

}  // namespace game
