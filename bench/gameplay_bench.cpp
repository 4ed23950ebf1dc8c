// Gameplay scenes: building each of the five scenes (target under 200 ms, with the navigation
// mesh baked the first time and then loaded from its cache) with the process's resident memory
// after it, and the per-frame cost of a scene with its level running, the busiest authored
// level included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "frontend/cut_scene_manager.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/timer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "scenes/gameplay_scenes.h"
#include "state/game_modes.h"
#include "weapons/damage_manager.h"

namespace {

std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = BenchFolderFor("gameplay");
  return folder;
}

// An engine with a throwaway store and the gameplay scenes registered.
struct Game {
  Game() {
    eng::Log::SetEcho(false, false);
    eng::SetDataFolder(BenchFolder());
    engine.SetService(std::make_unique<eng::PrefsSystem>(BenchFolder() / "prefs.sqlite"));
    RegisterGameplayScenes(engine.scenes());
    engine.scenes().Add(scenes::kMenu, [](eng::Engine&) {});
  }
  double LoadMs(const std::string& scene) {
    auto t0 = std::chrono::steady_clock::now();
    engine.LoadScene(scene);
    engine.Frame(1.0 / 60);  // the load takes effect at the start of the frame
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  eng::Engine engine;
};

void Choose(Mode m, int level) {
  WriteModeFlags(m);
  SetCurrentLevel(m, level);
}

// Resident memory of the process, in megabytes.
double ResidentMB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

const char* SceneArg(int i) { return scenes::kGameplay[std::size_t(i)]; }

// First build of a scene in a fresh data folder: the navigation mesh is baked.
void BM_BuildSceneCold(benchmark::State& state) {
  const char* scene = SceneArg(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(BenchFolder() / "navmesh");
    Game g;
    Choose(Mode::Campaign, 3);
    state.ResumeTiming();
    double ms = g.LoadMs(scene);
    state.SetIterationTime(ms / 1000);
  }
  state.SetLabel(scene);
}
BENCHMARK(BM_BuildSceneCold)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Later builds: the navigation mesh comes from its cache.
void BM_BuildScene(benchmark::State& state) {
  const char* scene = SceneArg(int(state.range(0)));
  {
    Game warm;
    Choose(Mode::Campaign, 3);
    warm.LoadMs(scene);
  }
  for (auto _ : state) {
    state.PauseTiming();
    Game g;
    Choose(Mode::Campaign, 3);
    state.ResumeTiming();
    double ms = g.LoadMs(scene);
    state.SetIterationTime(ms / 1000);
    state.counters["objects"] = double(g.engine.ObjectCount());
    state.counters["residentMB"] = ResidentMB();
  }
  state.SetLabel(scene);
}
BENCHMARK(BM_BuildScene)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The timed frames alone, for callgrind: --toggle-collect='*TimedFrame*'.
[[gnu::noinline]] void TimedFrame(eng::Engine& engine) { engine.Frame(1.0 / 60); }

// One frame of a level being played: its creatures walking, the countdown running. Campaign 30
// stays near 70 us: the hidden cut scene, panels and pooled effects cost it nothing.
void BM_LevelFrame(benchmark::State& state) {
  Game g;
  // 2: the busiest authored level, Safari Escape 15 (fifteen creatures, a wave, the jeep).
  struct Played {
    Mode mode;
    int level;
    const char* scene;
    const char* label;
  };
  const Played kPlayed[] = {{Mode::Campaign, 30, scenes::kJungleDay, "Campaign 30"},
                            {Mode::Safari, 1, scenes::kJungleDesert, "Safari 1 on the jeep"},
                            {Mode::SafariEscape, 15, scenes::kSafariEscape, "Safari Escape 15, the busiest"}};
  const Played& played = kPlayed[state.range(0)];
  Choose(played.mode, played.level);
  g.LoadMs(played.scene);
  g.engine.Frame(1.0 / 60);
  // Past the briefing, as its start button does.
  if (auto* briefing = g.engine.FindObjectOfType<Cut_Scene_Manager>()) briefing->Start_Level();
  for (int k = 0; k < 120; ++k) g.engine.Frame(1.0 / 60);  // creatures spawned and under way
  eng::Ref<Timer> timer = g.engine.FindObjectOfType<Timer>();
  std::vector<eng::Ref<DamageManager>> players;
  for (auto* p : g.engine.FindObjectsOfType<DamageManager>(true)) players.push_back(p);
  for (auto _ : state) {
    TimedFrame(g.engine);
    // Keep the level running: no win, no time-out.
    DinoCountScript::dinoCount = 0;
    if (timer) timer->minutes = 5;
    for (auto& p : players)
      if (p) p->hp = 100;  // the creatures may bite, but not end the run
  }
  if (!timer || g.engine.activeSceneName() == scenes::kGameComplete) state.SkipWithError("the level ended");
  state.counters["agents"] = g.engine.Service<eng::NavMeshSystem>().agentCount();
  state.counters["objects"] = double(g.engine.ObjectCount());
  state.SetLabel(played.label);
}
BENCHMARK(BM_LevelFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
