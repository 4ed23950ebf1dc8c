#include "scenes/registry.h"

#include "art/art.h"
#include "scenes/gameplay_scenes.h"
#include "scenes/splash_scene.h"

namespace game {

// Build indices: splash 0, "Menu" 1, "Menu 1GB" 2, the four jungles 3-6, "Safari Escape" 7,
// "GameCompleteScene" 8.
void RegisterScenes(eng::SceneRegistry& scenes) {
  art::RegisterArt();
  RegisterFlowScenes(scenes);
  RegisterGameplayScenes(scenes);
}

}  // namespace game
