// The menu: building the scene (target 50 ms), one frame of its simulation with the main
// menu up (target 0.2 ms), and from process start to an interactive main menu without the
// splash's and intro's fixed waits (target 300 ms: the binary started on the menu scene,
// run until the menu has started, then quit).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_folder.h"
#include "frontend/menu_handler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "scenes/menu_scene.h"
#include "state/game_modes.h"

namespace {

std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = BenchFolderFor("menu");
  return folder;
}

struct Game {
  Game() {
    eng::Log::SetEcho(false, false);
    eng::SetDataFolder(BenchFolder());
    engine.SetService(std::make_unique<eng::PrefsSystem>(BenchFolder() / "prefs.sqlite"));
    engine.scenes().Add(scenes::kMenu, game::BuildMenuScene);
    MenuHandler::sessionStarted = true;
  }
  eng::Engine engine;
};

void BM_MenuSceneBuild(benchmark::State& state) {
  Game g;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    g.engine.LoadScene(scenes::kMenu);
    g.engine.Frame(1.0 / 60);  // the load takes effect at the start of the frame
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}
BENCHMARK(BM_MenuSceneBuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The timed frames alone, for callgrind: --toggle-collect='*TimedFrame*'. Target: 0.1 ms.
[[gnu::noinline]] void TimedFrame(eng::Engine& engine) { engine.Frame(1.0 / 60); }

void BM_MenuFrame(benchmark::State& state) {
  Game g;
  g.engine.LoadScene(scenes::kMenu);
  for (int i = 0; i < 10; ++i) g.engine.Frame(1.0 / 60);
  for (auto _ : state) TimedFrame(g.engine);
  state.counters["objects"] = double(g.engine.ObjectCount());
  state.SetLabel(g.engine.activeSceneName());
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_ProcessStartToInteractiveMenu(benchmark::State& state) {
  auto data = BenchFolder() / "process";
  std::filesystem::create_directories(data);
  // Frame 1 builds the scene, frame 2 runs the menu's start: then its buttons answer.
  std::string cmd = std::string(PRIMEVAL_BINARY) + " --headless --scene Menu --frames 2 --data '" +
                    data.string() + "' >/dev/null 2>&1";
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (rc != 0) state.SkipWithError("the game did not run");
  }
}
BENCHMARK(BM_ProcessStartToInteractiveMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
