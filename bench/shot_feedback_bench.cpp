// What answering the shots costs: the busiest authored level, every creature out, the held gun
// firing 10 shots a second at the creatures in turn; the feedback's own CPU time per frame and
// its allocations per shot (kick, marker, magazine, marks, flinch, echo). With --window, the
// renderer's share (transient lights and marks) of the same fight.
// Targets: at most 0.5 ms a frame; no allocation per shot once warmed up.
//
//   shot_feedback_bench [--blocks N] [--silent]   the game side, headless (--silent: no sounds);
//                                                 sounds go to the device's mixer, as a player's do
//                                                 (SDL's dummy driver unless SDL_AUDIODRIVER is set)
//   shot_feedback_bench --window         the renderer's share (its own run: GL wants the window first)
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "bench_folder.h"
#include "bench_window.h"
#include "busiest_level.h"
#include "gameplay/dino_count_script.h"
#include "gameplay/level_manager.h"
#include "gameplay/timer.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "weapons/character_damage.h"
#include "weapons/damage_manager.h"
#include "weapons/flinch.h"
#include "weapons/gun1.h"
#include "weapons/mouse_look1.h"
#include "weapons/shot_feedback.h"
#include "weapons/shot_hud.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Fight {
  eng::Engine& engine;
  std::vector<eng::Ref<CharacterDamage>> creatures;
  eng::Ref<Timer> timer;
  std::vector<eng::Ref<DamageManager>> players;
  int target = 0;
  long shots = 0;

  explicit Fight(eng::Engine& e) : engine(e) {
    auto* lm = engine.FindObjectOfType<LevelManager>();
    if (lm && lm->dinoCountScript) {
      DinoCountScript& t = *lm->dinoCountScript;
      for (auto* list : {&t.firstWave, &t.secondWave, &t.DinosInHierarchy})
        for (auto& o : *list)
          if (o) o->SetActive(true);
    }
    timer = engine.FindObjectOfType<Timer>();
    for (auto* p : engine.FindObjectsOfType<DamageManager>(true)) players.push_back(p);
    for (int k = 0; k < 120; ++k) Frame();
    for (auto* c : engine.FindObjectsOfType<CharacterDamage>()) creatures.push_back(c);
    engine.Service<eng::InputSystem>().SetButton(eng::input_names::kFire1, true);
  }

  // One frame of the fight: nobody wins, dies or runs out of time; the gun never runs dry and
  // fires 10 times a second, each shot at the next creature.
  void Frame() {
    DinoCountScript::dinoCount = 0;
    if (timer) timer->minutes = 5;
    for (auto& p : players)
      if (p) p->hp = 200;
    for (auto& c : creatures)
      if (c) c->hitPoints = 1e9f;
    Gun1* gun = engine.FindObjectOfType<Gun1>();
    if (gun) {
      gun->fireRate = 10;
      gun->currentAmmo = gun->maxAmmo;
      if (!creatures.empty() && engine.time().time >= gun->nextTimeToFire) {
        CharacterDamage* c = creatures[std::size_t(target++ % int(creatures.size()))].get();
        auto* look = engine.FindObjectOfType<MouseLook1>();
        if (c && look) look->AimAt(c->transform().position() + eng::Vec3(0, 1.5f, 0));
      }
    }
    int before = gun ? gun->lastShot.serial : 0;
    engine.Frame(1.0 / 60);
    if (gun && gun->lastShot.serial != before) ++shots;
  }
};

void SetFeedback(eng::Engine& e, bool on) {
  for (auto* c : e.FindObjectsOfType<ShotFeedback>(true)) {
    c->SetEnabled(on);
  }
  for (auto* c : e.FindObjectsOfType<ShotHud>(true)) c->SetEnabled(on);
  for (auto* c : e.FindObjectsOfType<Flinch>(true)) c->SetEnabled(on);
}

}  // namespace

int main(int argc, char** argv) {
  int blocks = 12;
  bool windowed = false, silent = false;  // --silent: the feedback plays no sounds
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--blocks") && i + 1 < argc) blocks = std::max(2, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--window")) windowed = true;
    if (!std::strcmp(argv[i], "--silent")) silent = true;
  }
  eng::Log::SetEcho(false, false);
  const auto folder = BenchFolderFor("shot-feedback");
  eng::SetDataFolder(folder);
  const Busiest busiest = FindBusiest();
  if (!busiest.level) {
    std::fprintf(stderr, "shot_feedback_bench: no authored level\n");
    return 1;
  }
  if (windowed) {
    // The renderer's share, in a hidden window.
    eng::GameWindow window;
    if (!OpenBenchWindow(window, "shot_feedback_bench")) return 1;
    {  // the engine goes before the window: its GL objects need the context
      eng::Engine engine;
      engine.SetService(std::make_unique<eng::PrefsSystem>(folder / "prefs-window.sqlite"));
      auto& renderer = engine.Service<eng::Renderer>();
      StartLevel(engine, *busiest.level);
      Fight fight(engine);
      double effects = 0, cpu = 0;
      int frames = 240;
      for (int k = 0; k < frames; ++k) {
        window.PumpEvents(engine);
        fight.Frame();
        window.Present();
        effects += renderer.stats().effectsMs;
        cpu += renderer.stats().cpuMs;
      }
      std::printf(
          "  renderer: %.3f ms a frame for lights and marks, of %.2f ms issuing the frame (%d frames)\n",
          effects / frames, cpu / frames, frames);
      engine.Shutdown();
    }
    window.Close();
    std::filesystem::remove_all(folder);
    return 0;
  }
  // The feedback's hooks are run by hand after each frame (their components switched off for the
  // engine), so their own time and allocations are counted exactly.
  double ms = 0;
  long allocations = 0, frames = 0, warmShots = 0;
  std::vector<long> perShot;
  {
    eng::Engine engine;
    engine.SetService(std::make_unique<eng::PrefsSystem>(folder / "prefs.sqlite"));
    StartLevel(engine, *busiest.level);
    if (!silent) {
      // The sound device's path, not the headless recorder (which writes down every play).
      setenv("SDL_AUDIODRIVER", "dummy", 0);
      if (!engine.Service<eng::AudioSystem>().UseSdlBackend())
        std::fprintf(stderr, "shot_feedback_bench: no sound device, sounds go to the recorder\n");
    }
    Fight fight(engine);
    SetFeedback(engine, false);
    std::vector<eng::Component*> hooks;
    for (auto* c : engine.FindObjectsOfType<ShotFeedback>(true)) {
      hooks.push_back(c);
      if (silent) c->echoSound = c->impactSound = c->killSound = c->emptySound = c->reloadDoneSound = nullptr;
    }
    for (auto* c : engine.FindObjectsOfType<ShotHud>(true)) hooks.push_back(c);
    for (auto* c : engine.FindObjectsOfType<Flinch>(true)) hooks.push_back(c);
    const int warmUp = 240, total = warmUp + blocks * 120;
    for (int k = 0; k < total; ++k) {
      long shotsBefore = fight.shots;
      fight.Frame();
      long a0 = g_allocations;
      auto t0 = std::chrono::steady_clock::now();
      for (auto* c : hooks)
        if (c->gameObject()->activeInHierarchy()) c->OnLateUpdate();  // as the engine would
      double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      long made = g_allocations - a0;
      if (k < warmUp) {
        warmShots = fight.shots;
        continue;
      }
      ms += spent;
      allocations += made;
      ++frames;
      if (fight.shots != shotsBefore) perShot.push_back(made);
    }
    engine.Shutdown();
  }
  long shots = long(perShot.size()), worst = 0;
  for (long n : perShot) worst = std::max(worst, n);
  std::printf("shot feedback in %s, 10 shots a second, headless%s (%ld frames after %ld warm-up shots):\n",
              busiest.Label().c_str(), silent ? ", no sounds" : ", sounds to the device's mixer", frames,
              warmShots);
  std::printf("  CPU: %.4f ms a frame for kick, marker, magazine, marks, flinch and sounds (target <= 0.5)\n",
              ms / double(std::max(1L, frames)));
  std::printf("  allocations: %ld over %ld shots (%.2f a shot, worst frame %ld; target 0)\n", allocations,
              shots, double(allocations) / double(std::max(1L, shots)), worst);
  std::filesystem::remove_all(folder);
  return 0;
}