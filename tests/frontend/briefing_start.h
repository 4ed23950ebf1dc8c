#pragma once
// Levels open on their briefing: tests that play a level press its start first, as the start
// button does, and let the set-up and the level's own start run. Trophy Hunt has nothing to
// press (it plays at once).
#include "frontend/cut_scene_manager.h"
#include "platform/core/engine.h"

// Returns false when the scene has no briefing.
inline bool PressStart(eng::Engine& e, int framesAfter = 3) {
  auto* briefing = e.FindObjectOfType<Cut_Scene_Manager>();
  if (!briefing) return false;
  briefing->Start_Level();
  for (int k = 0; k < framesAfter; ++k) e.Frame(1.0 / 60);
  return true;
}
