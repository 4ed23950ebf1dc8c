// The briefing's share of a gameplay scene build (target: at most 5 ms): the cut scenes of
// every level, the typed briefing, the offers and the daily cards built, the level's own cut
// scene switched on and its creatures placed on the first frame. Also the cold read of the
// presentation files.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench_folder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/ui/canvas.h"
#include "scenes/briefing_content.h"
#include "scenes/briefing_scene.h"
#include "scenes/environment.h"
#include "state/game_modes.h"

namespace {

std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = BenchFolderFor("briefing");
  return folder;
}

struct Case {
  Mode mode;
  int level;
};
constexpr Case kCases[] = {{Mode::Campaign, 7},
                           {Mode::Safari, 3},
                           {Mode::SafariEscape, 1},
                           {Mode::TrophyHunt, 10},
                           {Mode::DailyMission, 2}};

void BM_BriefingSetUp(benchmark::State& state) {
  const Case c = kCases[state.range(0)];
  eng::Log::SetEcho(false, false);
  eng::SetDataFolder(BenchFolder());
  const content::LevelSet& levels = content::Levels();
  const content::Presentation& shows = content::Presentations();
  for (auto _ : state) {
    state.PauseTiming();
    eng::Engine e;
    e.SetService(std::make_unique<eng::PrefsSystem>(BenchFolder() / "prefs.sqlite"));
    WriteModeFlags(c.mode);
    SetCurrentLevel(c.mode, c.level);
    briefing_scene::SceneRefs refs;
    {
      eng::Engine::BuildScope scope(e);
      refs.gameplayRoot = e.CreateObject("all_GamePlay_Objects");
      refs.environment = e.CreateObject("environmnet");
      for (std::size_t g = 0; g < 6; ++g)
        refs.vegetation[g] = e.CreateObject(kVegetationGroups[g], refs.environment);
      refs.bottomBar = e.CreateObject("bottomBar", refs.gameplayRoot);
      refs.bottomBar->AddComponent<eng::Canvas>();
      refs.env = &environment::All()[0];
    }
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    {
      eng::Engine::BuildScope scope(e);
      briefing_scene::Build(e, refs, levels, shows);
    }
    e.Frame(1.0 / 60);  // the cut scene's creatures are placed on its first frame
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    state.counters["objects"] = double(e.ObjectCount());
  }
  state.SetLabel(Info(c.mode).name);
}
BENCHMARK(BM_BriefingSetUp)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PresentationRead(benchmark::State& state) {
  eng::Log::SetEcho(false, false);
  const content::LevelSet& levels = content::Levels();
  for (auto _ : state)
    benchmark::DoNotOptimize(content::LoadPresentation(eng::ContentFolder() / "presentation", levels));
}
BENCHMARK(BM_PresentationRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
