#pragma once
// The five gameplay scenes as a player first sees them: each level's opening view after the
// briefing, with the level kept running (no win, no time-out, no death) while it is measured.
#include <filesystem>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "frontend/cut_scene_manager.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/timer.h"
#include "platform/core/engine.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "scenes/gameplay_scenes.h"
#include "state/game_modes.h"
#include "weapons/damage_manager.h"

namespace render_cases {

struct SceneCase {
  const char* name;  // file and case name
  Mode mode;
  int level;
  const char* scene;
};

// One level per scene; Campaign 1 opens the game in the jungle.
inline const std::vector<SceneCase>& SceneCases() {
  static const std::vector<SceneCase> cases = {
      {"jungle_day", Mode::Campaign, 1, scenes::kJungleDay},
      {"jungle_night", Mode::Campaign, 8, scenes::kJungleNight},
      {"jungle_snow", Mode::Campaign, 4, scenes::kJungleSnow},
      {"jungle_desert", Mode::Campaign, 5, scenes::kJungleDesert},
      {"safari_escape", Mode::SafariEscape, 1, scenes::kSafariEscape},
  };
  return cases;
}

inline const std::filesystem::path& DataFolder() {
  static const std::filesystem::path folder = BenchFolderFor("render");
  return folder;
}

// Puts a level of the case's scene in the engine, past its briefing, creatures under way.
inline void BuildSceneCase(eng::Engine& engine, const SceneCase& c) {
  eng::SetDataFolder(DataFolder());
  engine.SetService(std::make_unique<eng::PrefsSystem>(DataFolder() / "prefs.sqlite"));
  RegisterGameplayScenes(engine.scenes());
  engine.scenes().Add(scenes::kMenu, [](eng::Engine&) {});
  WriteModeFlags(c.mode);
  SetCurrentLevel(c.mode, c.level);
  engine.LoadScene(c.scene);
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  if (auto* briefing = engine.FindObjectOfType<Cut_Scene_Manager>()) {
    briefing->Start_Level();
    // A player turns down the free-skin offer that opens Safari Escape.
    if (c.mode == Mode::SafariEscape) briefing->ClosePopup();
  }
}

// Keeps the level from ending while frames are measured.
inline void KeepRunning(eng::Engine& engine) {
  DinoCountScript::dinoCount = 0;
  if (auto* timer = engine.FindObjectOfType<Timer>()) timer->minutes = 5;
  for (auto* p : engine.FindObjectsOfType<DamageManager>(true)) p->hp = 100;
}

}  // namespace render_cases
