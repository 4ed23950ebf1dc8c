#pragma once
// The busiest authored level (the most creatures: spawners, hidden ones and flyers), loaded
// and started past its briefing, for benchmarks that need the heaviest real scene.
#include <string>

#include "frontend/cut_scene_manager.h"
#include "platform/core/engine.h"
#include "scenes/gameplay_scenes.h"
#include "scenes/level_content.h"
#include "state/game_modes.h"

struct Busiest {
  const content::LevelDef* level = nullptr;
  int creatures = 0;
  std::string Label() const {
    return level ? std::string(Info(level->mode).name) + " " + std::to_string(level->level) + " (" + level->file + ")"
                 : "none";
  }
};

inline Busiest FindBusiest() {
  Busiest b;
  const content::LevelSet& set = content::Levels();
  for (auto& info : AllModes())
    for (int lv = 1; lv <= info.levelCount; ++lv) {
      const content::LevelDef* d = set.Find(info.mode, lv);
      if (!d) continue;
      int n = int(d->creatures.size() + d->flyers.size()) + (d->daily ? int(d->daily->hidden.size()) : 0);
      if (n > b.creatures) b = {d, n};
    }
  return b;
}

// Loads the level's scene and presses its briefing's start, as its button does.
inline void StartLevel(eng::Engine& engine, const content::LevelDef& d) {
  RegisterGameplayScenes(engine.scenes());
  if (!engine.scenes().Find(scenes::kMenu)) engine.scenes().Add(scenes::kMenu, [](eng::Engine&) {});
  WriteModeFlags(d.mode);
  SetCurrentLevel(d.mode, d.level);
  engine.LoadScene(SceneForLevel(d.mode, d.level));
  for (int k = 0; k < 3; ++k) engine.Frame(1.0 / 60);
  if (auto* briefing = engine.FindObjectOfType<Cut_Scene_Manager>()) {
    briefing->Start_Level();
    for (int k = 0; k < 3; ++k) engine.Frame(1.0 / 60);
  }
}
