#pragma once
// The five gameplay scenes: "jungle day", "jungle snow", "jungle desert", "jungle night" and
// "Safari Escape". One builder makes all of them from the environment's settings; each holds
// every level of every mode (level content from content/levels/, checked when it loads).
#include <string>

#include "platform/core/scene.h"

namespace eng {
class Engine;
}

// Registers the five gameplay scenes at their build indices (3 to 7), and a stand-in
// "GameCompleteScene" at 8 unless one is registered already.
void RegisterGameplayScenes(eng::SceneRegistry& scenes);

namespace gameplay_scene {

// Builds the named gameplay scene into the engine (as a scene builder does). Throws
// content::ContentError for a broken level file before creating anything.
void Build(eng::Engine& e, const std::string& sceneName);

// The stand-in result scene: a camera and a line of text; it only receives the hand-over.
void BuildStandInGameComplete(eng::Engine& e);

}  // namespace gameplay_scene
