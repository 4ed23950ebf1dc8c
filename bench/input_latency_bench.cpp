// Input latency: from an SDL event to the view turning, in a real window on the gameplay scene.
// Each sample pushes one mouse motion (the pointer captured, as in play) and counts the frames
// until the view camera's heading changes: 0 extra frames means the frame that pumped the event
// already turned. Also the wall time from the push to the end of that frame. Then the same for
// the left button: frames until the muzzle flash (its sprite and its light) is in the drawn frame.
//
//   input_latency_bench [--samples N]
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "bench_window.h"
#include "controls/player_controls.h"
#include "frontend/cut_scene_manager.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "platform/visual/particle_effect.h"
#include "platform/visual/point_light.h"
#include "scenes/gameplay_scenes.h"
#include "state/game_modes.h"
#include "state/progress_store.h"
#include "weapons/gun1.h"
#include "weapons/mouse_look1.h"

int main(int argc, char** argv) {
  int samples = 60;
  for (int i = 1; i + 1 < argc; ++i)
    if (!std::strcmp(argv[i], "--samples")) samples = std::max(1, std::atoi(argv[i + 1]));
  auto folder = std::filesystem::temp_directory_path() / ("primeval-latency-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  eng::SetDataFolder(folder);

  eng::GameWindow window;
  if (!OpenBenchWindow(window, "input_latency_bench")) return 1;
  int extraFrames = 0, worst = 0;
  std::vector<double> micros;
  int flashFrames = 0, flashWorst = 0;
  std::vector<double> flashMicros;
  {
    eng::Engine engine;
    engine.SetService(std::make_unique<eng::PrefsSystem>(folder / "prefs.sqlite"));
    engine.Service<eng::Renderer>();
    RegisterGameplayScenes(engine.scenes());
    WriteModeFlags(Mode::Campaign);
    SetCurrentLevel(Mode::Campaign, 2);
    store::SetFlag(keys::ControlsSeen, true);
    store::Set(keys::Gun, 3);
    engine.LoadScene("jungle day");
    auto frame = [&] {
      window.PumpEvents(engine);
      engine.Frame(1.0 / 60);
      window.Present();
    };
    engine.Service<eng::InputSystem>().OnMouseUsed();  // a desktop player: the pointer is captured
    for (int k = 0; k < 10; ++k) frame();
    // The level opens on its briefing: start it as its button does.
    if (auto* briefing = engine.FindObjectOfType<Cut_Scene_Manager>()) briefing->Start_Level();
    for (int k = 0; k < 10; ++k) frame();
    auto* look = engine.FindObjectOfType<MouseLook1>();
    if (!look || !look->playerBody) {
      std::fprintf(stderr, "input_latency_bench: no view to turn\n");
      return 1;
    }
    auto heading = [&] { return eng::EulerAngles(look->playerBody->transform().rotation()).y; };
    for (int s = 0; s < samples; ++s) {
      float before = heading();
      SDL_Event ev{};
      ev.type = SDL_MOUSEMOTION;
      ev.motion.x = 640, ev.motion.y = 360;
      ev.motion.xrel = 10;
      auto pushed = std::chrono::steady_clock::now();
      SDL_PushEvent(&ev);
      int frames = 0;
      for (; frames < 10; ++frames) {
        frame();
        if (std::abs(eng::DeltaAngle(before, heading())) > 1e-4f) break;
      }
      micros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - pushed).count());
      extraFrames += frames;
      worst = std::max(worst, frames);
    }
    // Shots: a left-button press each, the magazine kept full so no reload gets in the way.
    auto* gun = engine.FindObjectOfType<Gun1>();
    if (!gun || !gun->bulletSpawnTransform || !gun->muzzleFlash) {
      std::fprintf(stderr, "input_latency_bench: no gun to fire\n");
      return 1;
    }
    auto* flash = gun->muzzleFlash->GetComponent<eng::ParticleEffect>();
    auto* light = gun->bulletSpawnTransform->GetComponent<eng::PointLight>();
    auto drawn = [&] {
      return gun->muzzleFlash->activeInHierarchy() && flash && flash->playing() && flash->age() < 0.02f &&
             light && light->CurrentIntensity() > 0.5f * light->intensity;
    };
    auto button = [](bool down) {
      SDL_Event ev{};
      ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      ev.button.button = SDL_BUTTON_LEFT;
      ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      ev.button.x = 640, ev.button.y = 360;
      SDL_PushEvent(&ev);
    };
    for (int s = 0; s < samples; ++s) {
      gun->currentAmmo = gun->maxAmmo;
      auto pushed = std::chrono::steady_clock::now();
      button(true);
      int frames = 0;
      for (; frames < 10; ++frames) {
        frame();
        if (drawn()) break;
      }
      flashMicros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - pushed).count());
      flashFrames += frames;
      flashWorst = std::max(flashWorst, frames);
      button(false);
      // Past the gun's fire rate and the flash's own length before the next press.
      for (int k = 0; k < 1 + int(60 / gun->fireRate) + 8; ++k) frame();
    }
    engine.Shutdown();
  }
  std::sort(micros.begin(), micros.end());
  std::printf("input latency over %d mouse motions (1280x720, gameplay scene):\n", samples);
  std::printf("  extra frames: mean %.2f, worst %d (0 = turned in the frame that pumped the event)\n",
              double(extraFrames) / samples, worst);
  std::printf("  push to end of turning frame: median %.0f us, p95 %.0f us\n", micros[micros.size() / 2],
              micros[std::min(micros.size() - 1, micros.size() * 95 / 100)]);
  std::sort(flashMicros.begin(), flashMicros.end());
  std::printf("fire to flash over %d left-button presses:\n", samples);
  std::printf(
      "  extra frames: mean %.2f, worst %d (0 = the flash is drawn in the frame that pumped the press)\n",
      double(flashFrames) / samples, flashWorst);
  std::printf("  push to end of flashing frame: median %.0f us, p95 %.0f us\n",
              flashMicros[flashMicros.size() / 2],
              flashMicros[std::min(flashMicros.size() - 1, flashMicros.size() * 95 / 100)]);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return worst == 0 && flashWorst == 0 ? 0 : 1;
}
