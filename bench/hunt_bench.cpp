// The hunt: the per-frame cost, headless, of the busiest authored level with every creature
// active (all waves and hidden creatures released at once). Target: under 0.5 ms per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "busiest_level.h"
#include "frontend/cut_scene_manager.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/level_manager.h"
#include "gameplay/timer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "scenes/gameplay_scenes.h"
#include "scenes/level_content.h"
#include "state/game_modes.h"
#include "weapons/character_damage.h"
#include "weapons/damage_manager.h"

namespace {

// The static local makes BenchFolderFor run once per process. It empties the folder, so calling it
// again would wipe prefs.sqlite while an engine uses it.
std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = BenchFolderFor("hunt");
  return folder;
}

// The library may call this function several times while it settles on an iteration count, so each
// call builds its own engine and plays the level from its start.
void BM_BusiestLevelFrame(benchmark::State& state) {
  eng::Log::SetEcho(false, false);
  eng::SetDataFolder(BenchFolder());
  const Busiest busiest = FindBusiest();
  // The level stays null when no level has a creature, since FindBusiest takes only counts above
  // its starting 0; on a tie the first level found stays.
  if (!busiest.level) {
    state.SkipWithError("no authored level");
    return;
  }
  const content::LevelDef& d = *busiest.level;
  eng::Engine engine;
  engine.SetService(std::make_unique<eng::PrefsSystem>(BenchFolder() / "prefs.sqlite"));
  StartLevel(engine, d);

  // Release every wave and every hidden creature at once.
  auto* lm = engine.FindObjectOfType<LevelManager>();
  // StartLevel has already run a few frames, so the level's objects have had time to set
  // themselves up before this lookup.
  if (!lm || !lm->dinoCountScript) {
    state.SkipWithError("the level did not set up");
    return;
  }
  DinoCountScript& t = *lm->dinoCountScript;
  for (auto* list : {&t.firstWave, &t.secondWave, &t.DinosInHierarchy})
    for (auto& o : *list)
      if (o) o->SetActive(true);

  eng::Ref<Timer> timer = engine.FindObjectOfType<Timer>();
  // Held as Refs and tested on each use, because frames run between the lookup and the writes.
  std::vector<eng::Ref<DamageManager>> players;
  for (auto* p : engine.FindObjectsOfType<DamageManager>(true)) players.push_back(p);
  auto keepRunning = [&] {
    DinoCountScript::dinoCount = 0;  // no win
    if (timer) timer->minutes = 5;   // no time-out
    for (auto& p : players)
      if (p) p->hp = 200;  // bites, but no death
  };
  // 180 frames of 1/60 s are 3 simulated seconds, run before the timed loop so that spawning is
  // not measured.
  for (int k = 0; k < 180; ++k) {  // everything spawned and under way
    keepRunning();
    engine.Frame(1.0 / 60);
  }
  // Counted once, after the warm-up: the counter gives the creatures alive as timing starts, not
  // at the end.
  int alive = 0;
  for (const char* tag : {"Carnivorous", "Herbivorous", "Pteranodon"})
    for (auto* o : engine.FindGameObjectsWithTag(tag))
      if (auto* h = o->GetComponent<CharacterDamage>(); h && !h->die) ++alive;

  // The resets are timed too, but they are only a few assignments beside a whole frame.
  for (auto _ : state) {
    keepRunning();
    engine.Frame(1.0 / 60);
  }
  // Checked after the loop, as frames spent in the completion scene would make the average
  // meaningless.
  if (engine.activeSceneName() == scenes::kGameComplete) state.SkipWithError("the level ended");
  state.counters["creatures"] = alive;
  state.counters["agents"] = engine.Service<eng::NavMeshSystem>().agentCount();
  state.counters["objects"] = double(engine.ObjectCount());
  state.SetLabel(busiest.Label());
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Runs after the benchmarks have returned, when their local engines are already destroyed.
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
