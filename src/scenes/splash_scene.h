#pragma once
// The scenes of the flow around the gameplay scenes: the splash (build index 0), the two menu
// variants and the result screen.
#include "platform/core/engine.h"

namespace game {

inline constexpr const char* kSplashSceneName = "Splash";

// The first scene: classifies the device and opens the menu. It also creates the services that
// live for the whole run (the ad service).
void BuildSplashScene(eng::Engine& engine);

// Splash 0, "Menu" 1, "Menu 1GB" 2 and "GameCompleteScene" 8.
void RegisterFlowScenes(eng::SceneRegistry& scenes);

}  // namespace game
