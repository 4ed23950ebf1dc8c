// Opening a gun selection screen in the menu (target 5 ms): the state machine's status pass over
// the list and the skins, and the frame after it in which the 3-D stand takes the screen's
// picture area.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "arsenal/gun_stand.h"
#include "bench_folder.h"
#include "frontend/menu_handler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "scenes/menu_scene.h"
#include "state/scene_flow.h"

namespace {

std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = BenchFolderFor("arsenal");
  return folder;
}

void BM_OpenWeaponSelection(benchmark::State& state) {
  eng::Log::SetEcho(false, false);
  eng::SetDataFolder(BenchFolder());
  eng::Engine engine;
  engine.SetService(std::make_unique<eng::PrefsSystem>(BenchFolder() / "prefs.sqlite"));
  engine.scenes().Add(scenes::kMenu, game::BuildMenuScene);
  MenuHandler::sessionStarted = true;
  engine.LoadScene(scenes::kMenu);
  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);
  MenuHandler& menu = *engine.FindObjectOfType<MenuHandler>();
  GunStand& stand = *engine.FindObjectOfType<GunStand>();
  bool sniper = false;
  for (auto _ : state) {
    sniper = !sniper;  // alternate, so each opening changes the gun on the stand
    Selected_Menu screen =
        sniper ? Selected_Menu::WeaponSelectionSniper : Selected_Menu::WeaponSelectionOther;
    auto t0 = std::chrono::steady_clock::now();
    menu.selectedMenu = screen;
    menu.HideAllMenus();
    menu.SelectedMenu(screen);
    engine.Frame(1.0 / 60);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!stand.standCamera->enabled() || stand.screenShown() != (sniper ? 0 : 1))
      state.SkipWithError("the stand did not take the screen");
  }
}
BENCHMARK(BM_OpenWeaponSelection)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
