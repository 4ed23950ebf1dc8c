// Frames per second of the renderer at 1280x720 (Mesa's software rasteriser on machines
// without a GPU) for the showcase and for a gameplay-sized scene of 30 creatures, plus peak
// memory. With --shots DIR it also writes screenshots of the showcase and of every
// environment's preview; --sheets DIR writes contact sheets of every creature in three clips
// and of every gun instead of measuring.
//
// Each gameplay scene prints a line "NAME fps N quality Q shadows on|off scale S": the view's
// resolution drops below 60 frames a second as in the game's window, unless --full-size;
// --quality picks low, medium (the default) or high; --suffix names the scenes' screenshots
// render_NAME<suffix>.png.
//
//   render_bench [--frames N] [--width W --height H] [--quality Q] [--full-size]
//                [--shots DIR [--suffix S]] [--sheets DIR [--grid N]] [--case NAME]
//                [--scale S]
//
// --case measures one scene only; --scale draws every frame at that resolution scale. Under each scene's
// line, the CPU time of all threads per frame (the rasteriser's included) and what was drawn.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/gameplay_preview.h"
#include "art/showcase.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/visual/camera.h"
#include "platform/visual/environment.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/models.h"
#include "platform/visual/particle_effect.h"
#include "platform/visual/quality.h"
#include "platform/visual/scope_overlay.h"
#include "platform/visual/turntable.h"
#include "render_scene_cases.h"

namespace {

using eng::Vec3;

eng::QualityLevel gQuality = eng::QualityLevel::Medium;
bool gDynamic = true;
float gScale = 1;

struct Result {
  double fps = 0, msPerFrame = 0, rendererCpuMs = 0;
  double processCpuMs = 0;  // CPU time of every thread (the rasteriser's too) per frame
  eng::RenderStats stats;
};

double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double(u.ru_utime.tv_sec) + double(u.ru_stime.tv_sec)) * 1000 +
         (double(u.ru_utime.tv_usec) + double(u.ru_stime.tv_usec)) / 1000;
}

// The high-water mark of the whole process, which never falls, so it covers every scene run so far
// and can't be split by case. Linux gives ru_maxrss in kilobytes, hence main's division by 1024
// for megabytes.
long PeakRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

Result Run(eng::GameWindow& win, const std::function<void(eng::Engine&)>& build, int frames,
           const std::function<void(eng::Engine&, eng::GameWindow&)>& shots = nullptr,
           const std::function<void(eng::Engine&)>& eachFrame = nullptr) {
  eng::Engine engine;
  auto& renderer = engine.Service<eng::Renderer>();
  renderer.SetQuality(gQuality);
  renderer.SetDynamicResolution(gDynamic);
  renderer.SetFixedScale(gScale);
  build(engine);
  win.PumpEvents(engine);
  // Warm up: shaders, meshes, textures and glyphs are made on first use.
  for (int i = 0; i < 20; ++i) {
    if (eachFrame) eachFrame(engine);
    engine.Frame(1.0 / 60);
    win.Present();
  }
  win.Finish();
  if (shots) shots(engine, win);
  Result r;
  double cpu = 0, process0 = ProcessCpuMs();
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    win.PumpEvents(engine);
    if (eachFrame) eachFrame(engine);
    engine.Frame(1.0 / 60);
    cpu += renderer.stats().cpuMs;
    win.Present();
  }
  win.Finish();
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.fps = frames / secs;
  r.msPerFrame = secs * 1000 / frames;
  r.rendererCpuMs = cpu / frames;
  r.processCpuMs = (ProcessCpuMs() - process0) / frames;
  r.stats = renderer.stats();
  return r;
}

void PrintCase(const char* name, const Result& r) {
  std::printf("%s fps %.1f quality %s shadows %s scale %.2f\n", name, r.fps, r.stats.quality,
              r.stats.shadows ? "on" : "off", r.stats.scale);
  // CPU time per frame moves far less than frames a second when others share the machine.
  std::printf(
      "  cpu ms/frame %.2f (renderer %.2f)  draws %d  tris %ld (terrain %ld, creatures %ld)  plants %d  peak "
      "%.0f MB\n",
      r.processCpuMs, r.rendererCpuMs, r.stats.drawCalls, r.stats.triangles, r.stats.terrainTriangles,
      r.stats.riggedTriangles, r.stats.plants, PeakRssKb() / 1024.0);
}

void Print(const char* name, const Result& r) {
  // Fixed column widths keep the rows of the different cases aligned for comparison.
  std::printf(
      "%-26s %6.1f fps %6.2f ms/frame (renderer cpu %5.2f ms)  draws %3d  tris %6ld (terrain %5ld, "
      "creatures %5ld)  models %3d (rigged %2d)  plants %4d\n",
      name, r.fps, r.msPerFrame, r.rendererCpuMs, r.stats.drawCalls, r.stats.triangles,
      r.stats.terrainTriangles, r.stats.riggedTriangles, r.stats.models, r.stats.rigged, r.stats.plants);
}

// Contact sheets of the showcase pages (grid x grid pages per image) for judging the models.
void Sheets(eng::GameWindow& win, const std::string& dir, int grid) {
  eng::Engine engine;
  engine.Service<eng::Renderer>();
  art::BuildShowcaseScene(engine);
  auto* director = engine.Find("Main Camera")->GetComponent<art::ShowcaseDirector>();
  // Stops the models turning and changing clips by themselves, so each tile shows the same angle
  // and the pose that sheet() sets.
  for (auto* t : engine.FindObjectsOfType<eng::Turntable>()) t->degreesPerSecond = 0, t->cycleClips = false;
  int creatures = int(art::CreatureKinds().size());
  auto sheet = [&](const std::string& name, int firstPage, int count, const char* clip, float clipTime) {
    for (auto* r : engine.FindObjectsOfType<eng::ModelRenderer>()) r->clip = clip, r->clipTime = clipTime;
    // At least one column, so a --grid of 0, or text that atoi turns into 0, can't divide by zero
    // below. A grid of 2 gives 4 pages per image in tiles of 640x360.
    const int cols = std::max(1, grid), per = cols * cols;
    const int tw = 1280 / cols, th = 720 / cols;
    // Rounds up to whole images: 10 pages at 4 per image make three, the last with two pages.
    for (int s = 0; s * per < count; ++s) {
      // Every byte starts at 40, alpha included, and tiles without a page keep that value.
      std::vector<std::uint8_t> out(std::size_t(tw * cols) * th * cols * 4, 40);
      for (int k = 0; k < per && s * per + k < count; ++k) {
        director->page = firstPage + s * per + k;
        win.PumpEvents(engine);
        engine.Frame(1.0 / 60);
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        // Read before Present, because GL leaves the back buffer undefined after a swap. A failed
        // read drops this image and the rest of this sheet name; images already written stay.
        if (!win.ReadPixels(px, w, h)) return;
        win.Present();
        // Window pixels averaged into one tile pixel: a 1280x720 window and 640x360 tiles give
        // blocks of 2x2.
        int fx = w / tw, fy = h / th;
        for (int y = 0; y < th; ++y)
          for (int x = 0; x < tw; ++x)
            for (int c = 0; c < 4; ++c) {
              int sum = 0;
              for (int j = 0; j < fy; ++j)
                for (int i = 0; i < fx; ++i) sum += px[(std::size_t(y * fy + j) * w + x * fx + i) * 4 + c];
              // Tiles fill the image row by row. With 2 columns, tile 3 goes to column 1, row 1,
              // so its corner is at x 640, y 360.
              std::size_t o = (std::size_t((k / cols) * th + y) * (tw * cols) + (k % cols) * tw + x) * 4 + c;
              out[o] = std::uint8_t(sum / (fx * fy));
            }
      }
      std::string path = dir + "/" + name + "_" + std::to_string(s + 1) + ".png";
      bool ok = eng::GameWindow::WritePng(path, out, tw * cols, th * cols);
      std::printf("  wrote %s: %s\n", path.c_str(), ok ? "ok" : "FAILED");
    }
  };
  // Single creatures are expected from page 2 on, one per page, with the guns straight after them.
  // The guns' first page is therefore derived from the creature count and moves when a creature is
  // added.
  sheet("sheet_walk", 2, creatures, "walk", 0.25f);
  sheet("sheet_bite", 2, creatures, "bite", 0.42f);
  sheet("sheet_die", 2, creatures, "die", 1.0f);
  sheet("sheet_guns", 2 + creatures, art::kGunCount, "", 0);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300, width = 1280, height = 720;
  std::string shots, sheets, shotSuffix, onlyCase;
  int grid = 2;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else if (a == "--width" && i + 1 < argc)
      width = std::atoi(argv[++i]);
    else if (a == "--height" && i + 1 < argc)
      height = std::atoi(argv[++i]);
    else if (a == "--shots" && i + 1 < argc)
      shots = argv[++i];
    else if (a == "--sheets" && i + 1 < argc)
      sheets = argv[++i];
    else if (a == "--quality" && i + 1 < argc)
      gQuality = eng::ParseQuality(argv[++i]).value_or(eng::QualityLevel::Medium);
    else if (a == "--full-size")
      gDynamic = false;
    else if (a == "--scale" && i + 1 < argc)
      gDynamic = false, gScale = float(std::atof(argv[++i]));
    else if (a == "--suffix" && i + 1 < argc)
      shotSuffix = argv[++i];
    else if (a == "--case" && i + 1 < argc)
      onlyCase = argv[++i];
    else if (a == "--grid" && i + 1 < argc)
      grid = std::atoi(argv[++i]);
  }
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  eng::Log::SetEcho(true, false);
  art::RegisterArt();

  eng::GameWindow win;
  eng::WindowOptions opts;
  opts.width = width;
  opts.height = height;
  opts.vsync = false;
  opts.hidden = true;
  if (!win.Open(opts)) {
    std::fprintf(stderr, "no window: %s\n", win.error().c_str());
    return 1;
  }
  std::printf("GL %s, %dx%d, %d frames per case\n", win.glDescription().c_str(), win.width(), win.height(),
              frames);

  if (!sheets.empty()) {
    Sheets(win, sheets, grid);
    win.Close();
    return 0;
  }

  auto shot = [&](const std::string& name) {
    return [&, name](eng::Engine&, eng::GameWindow& w) {
      if (shots.empty()) return;
      std::string path = shots + "/" + name + ".png";
      std::printf("  wrote %s: %s\n", path.c_str(), w.Screenshot(path) ? "ok" : "FAILED");
    };
  };

  if (onlyCase.empty()) {
    Result showcase = Run(
        win, [](eng::Engine& e) { art::BuildShowcaseScene(e); }, frames, shot("showcase_creatures"));
    Print("showcase (all creatures)", showcase);
    std::printf("  peak %.0f MB\n", PeakRssKb() / 1024.0);
    Result gameplay = Run(
        win, [](eng::Engine& e) { art::BuildGameplayPreviewScene(e, "jungle day", 30); }, frames,
        shot("gameplay_jungle_day"));
    Print("gameplay, 30 creatures", gameplay);
  }

  // Each gameplay scene from its level's opening view, the heaviest a player meets there.
  for (const auto& c : render_cases::SceneCases()) {
    if (!onlyCase.empty() && onlyCase != c.name) continue;
    Result r = Run(
        win, [&c](eng::Engine& e) { render_cases::BuildSceneCase(e, c); }, frames,
        shot(std::string("render_") + c.name + shotSuffix), render_cases::KeepRunning);
    PrintCase(c.name, r);
  }

  if (!shots.empty() && onlyCase.empty()) {
    // The other environments and the showcase's gun page, for looking at.
    for (const auto& env : eng::EnvironmentNames()) {
      if (env == "jungle day") continue;
      std::string file = "gameplay_" + env;
      for (char& c : file)
        if (c == ' ') c = '_';
      Run(
          win, [env](eng::Engine& e) { art::BuildGameplayPreviewScene(e, env, 30); }, 1, shot(file));
    }
    Run(
        win,
        [](eng::Engine& e) {
          art::BuildShowcaseScene(e);
          e.Find("Main Camera")->GetComponent<art::ShowcaseDirector>()->page = 1;
        },
        1, shot("showcase_guns"));
    // Through the scope: the gun camera off, a narrow field of view, the scope mask on.
    Run(
        win,
        [](eng::Engine& e) {
          art::BuildGameplayPreviewScene(e, "jungle day", 30);
          auto* cam = e.Find("Main Camera");
          cam->GetComponent<eng::Camera>()->fieldOfView = 16;
          if (auto* target = e.Find("Brachiosaurus_0"))
            cam->transform().LookAt(target->transform().position() + Vec3(0, 5, 0));
          e.Find("GunCamera")->GetComponent<eng::Camera>()->SetEnabled(false);
          e.CreateObject("crossHairZoom")->AddComponent<eng::ScopeOverlay>();
        },
        1, shot("gameplay_scoped"));
    // The pond's shore, from its bank.
    Run(
        win,
        [](eng::Engine& e) {
          art::BuildGameplayPreviewScene(e, "jungle day", 0);
          auto* cam = e.Find("Main Camera");
          Vec3 pond = e.Find("Water")->transform().position();
          cam->transform().localPosition = pond + Vec3(-4, 3.5f, -17);
          cam->transform().LookAt(pond + Vec3(0, -1, -4));
        },
        1, shot("gameplay_shore"));
    // A hit: blood on a creature and an impact on the ground.
    Run(
        win,
        [](eng::Engine& e) {
          art::BuildGameplayPreviewScene(e, "Safari Escape", 30);
          auto* cam = e.Find("Main Camera");
          cam->GetComponent<eng::Camera>()->fieldOfView = 40;
          Vec3 eye = cam->transform().position();
          for (const char* fx : {"blood", "impact"}) {
            auto* o = e.CreateObject(std::string(fx) + "Effect");
            o->transform().localPosition = eye + Vec3(fx[0] == 'b' ? -1.5f : 2.5f, -0.3f, 9);
            o->transform().LookAt(eye);
            auto* p = o->AddComponent<eng::ParticleEffect>();
            p->effect = fx;
            p->loop = true;
            p->size = 1.5f;
          }
        },
        1, shot("gameplay_hit_effects"));
  }
  std::printf("peak memory: %.1f MB\n", PeakRssKb() / 1024.0);
  win.Close();
  return 0;
}
