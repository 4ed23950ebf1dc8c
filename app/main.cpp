// primeval: the game binary. Window mode by default; --headless runs without a window and
// --driver/--script let a program play it (see --help).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "art/showcase.h"
#include "autoplay/autoplay.h"
#include "autoplay/replay.h"
#include "options.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/clock.h"
#include "platform/device/device.h"
#include "platform/driver/driver.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/storage/files.h"
#include "player_window.h"
#include "scenes/content_check.h"
#include "scenes/driver_commands.h"
#include "scenes/registry.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "primeval: %s\n", message.c_str());
  return 2;
}

bool ApplyDeviceOptions(eng::Engine& engine, const app::Options& o, std::string& error) {
  auto& device = engine.Service<eng::DeviceState>();
  if (o.memoryMB) device.systemMemoryMB = *o.memoryMB;
  if (o.offline) device.reachability = eng::NetworkReachability::NotReachable;
  if (!o.clock.empty()) {
    eng::DateTime t;
    if (!eng::DateTime::Parse(o.clock, t)) {
      error = "bad --clock value " + o.clock + " (expected YYYY-MM-DDTHH:MM:SS)";
      return false;
    }
    engine.Service<eng::WallClock>().Set(t);
  }
  return true;
}

// The content folder must hold the game's levels; the error names where it was looked for.
bool CheckContent(const app::Options& o, std::string& error) {
  namespace fs = std::filesystem;
  if (!o.content.empty()) eng::SetContentFolder(o.content);
  const fs::path& folder = eng::ContentFolder();
  std::error_code ec;
  if (fs::is_directory(folder / "levels", ec)) return true;
  const char* env = std::getenv("PRIMEVAL_CONTENT");
  std::string named = !o.content.empty() ? "--content " + o.content
                      : env && *env      ? std::string("PRIMEVAL_CONTENT=") + env
                                         : "";
  if (!named.empty()) {
    error = named + (fs::is_directory(folder, ec) ? ": the folder holds no game content (no levels/ in it)"
                                                  : ": no such folder");
    return false;
  }
  error = "no game content found (looked in";
  for (auto& place : eng::ContentSearchPath()) error += " " + place.string();
  error += "); name its folder with --content DIR";
  return false;
}

bool StartScene(eng::Engine& engine, const app::Options& o, std::string& error) {
  try {
    if (o.showcase)
      engine.LoadScene("Showcase");
    else if (!o.scene.empty())
      engine.LoadScene(o.scene);
    else
      engine.LoadScene(0);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

// Feeds driver commands from a stream; returns when it ends or on quit.
void RunDriver(eng::Driver& driver, std::istream& in) {
  std::string line;
  while (!driver.quitRequested() && std::getline(in, line)) {
    std::string reply = driver.Handle(line);
    if (reply.empty()) continue;
    std::fwrite(reply.data(), 1, reply.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

// The script's commands first, then standard input, until either says quit.
int RunDriverSession(eng::Engine& engine, eng::Driver::Hooks hooks, const app::Options& o) {
  eng::Driver driver(engine, std::move(hooks));
  game::AddDriverCommands(driver);
  if (!o.script.empty()) {
    std::ifstream in(o.script);
    if (!in) return Fail("cannot read script " + o.script);
    RunDriver(driver, in);
  }
  if (o.driver && !driver.quitRequested()) RunDriver(driver, std::cin);
  return 0;
}

int RunHeadless(eng::Engine& engine, const app::Options& o) {
  auto frame = [&engine, &o] { engine.Frame(o.dt); };
  frame();  // the start scene's first frame
  if (o.driver || !o.script.empty()) {
    return RunDriverSession(engine, {frame, nullptr}, o);
  }
  for (long n = 1; (o.frames < 0 || n < o.frames) && !engine.quitRequested(); ++n) frame();
  return 0;
}

// Seconds since the last call, from the wall clock, clamped so a stall does not jump the game.
double WallDelta() {
  using Clock = std::chrono::steady_clock;
  static Clock::time_point last = Clock::now();
  Clock::time_point now = Clock::now();
  double dt = std::chrono::duration<double>(now - last).count();
  last = now;
  return std::min(std::max(dt, 0.0), 0.1);
}

int RunWindow(eng::Engine& engine, eng::GameWindow& window, const app::Options& o) {
  eng::WindowOptions wo;
  wo.title = "Primeval Safari";
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  // Runs that count frames or are driven by a program stay reproducible: fixed frame time.
  bool fixedStep = o.frames >= 0 || o.driver || !o.script.empty();
  wo.vsync = !fixedStep;
  if (!window.Open(wo)) return Fail("cannot open the game window: " + window.error());
  engine.Service<eng::Renderer>();
  engine.Service<eng::AudioSystem>().UseSdlBackend();
  engine.Service<eng::DeviceState>().openUrlsOnDesktop = true;

  bool closed = false;
  app::PlayerWindow player;
  player.Start(window);
  auto frame = [&] {
    if (!window.PumpEvents(engine)) closed = true;
    player.Apply(window);
    engine.Frame(fixedStep ? o.dt : WallDelta());
  };
  if (o.driver || !o.script.empty()) {
    auto screenshot = [&](const std::string& file) {
      frame();
      bool ok = window.Screenshot(file);
      window.Present();
      return ok;
    };
    auto presented = [&] {
      frame();
      window.Present();
    };
    return RunDriverSession(engine, {presented, screenshot}, o);
  }
  for (long n = 0; !closed && !engine.quitRequested(); ++n) {
    frame();
    bool last = o.frames >= 0 && n + 1 >= o.frames;
    if (last && !o.screenshot.empty() && !window.Screenshot(o.screenshot))
      return Fail("cannot write screenshot " + o.screenshot);
    window.Present();
    if (last) break;
    if (!fixedStep) player.Pace();
  }
  return 0;
}

// Seed of runs that name none, so a record always says which one it used.
constexpr unsigned long long kDefaultSeed = 20261223;

// A fresh data folder for runs that must not read or change the player's progress.
struct ScratchData {
  std::filesystem::path dir;
  ScratchData() {
    char tmpl[] = "/tmp/primeval-run-XXXXXX";
    if (mkdtemp(tmpl)) dir = tmpl;
  }
  ~ScratchData() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
};

// One level plays in this process; several run as child processes of this binary.
int RunAutoplay(eng::Engine& engine, const app::Options& o, const std::vector<autoplay::LevelRef>& levels,
                const char* self) {
  if (levels.size() == 1) {
    autoplay::RecordTo record{o.record, o.seed.value_or(kDefaultSeed), o.dt};
    try {
      auto out = autoplay::PlayLevel(
          engine, levels[0], o.gun, [&engine, &o] { engine.Frame(o.dt); }, 900,
          o.record.empty() ? nullptr : &record);
      std::printf("%s\n", out.Json().c_str());
      return out.won ? 0 : 1;
    } catch (const std::runtime_error& e) {
      return Fail(e.what());
    }
  }
  if (!o.record.empty()) return Fail("--record takes one level (MODE:LEVEL)");
  autoplay::RunSettings s;
  std::error_code ec;
  s.binary = std::filesystem::canonical("/proc/self/exe", ec).string();
  if (s.binary.empty()) s.binary = self;
  s.jobs = o.jobs;
  s.gun = o.gun;
  s.childArgs = {"--content", eng::ContentFolder().string(), "--dt", std::to_string(o.dt)};
  if (o.seed) s.childArgs.insert(s.childArgs.end(), {"--seed", std::to_string(*o.seed)});
  try {
    return autoplay::RunLevels(levels, s);
  } catch (const std::runtime_error& e) {
    return Fail(e.what());
  }
}

}  // namespace

// --check-content: every mistake on standard error, one a line; 1 when there is any.
int RunContentCheck() {
  auto errors = content::CheckContent(eng::ContentFolder());
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.what());
  if (!errors.empty()) {
    std::fprintf(stderr, "%zu content error%s in %s\n", errors.size(), errors.size() == 1 ? "" : "s",
                 eng::ContentFolder().string().c_str());
    return 1;
  }
  std::printf("content OK: %s\n", eng::ContentFolder().string().c_str());
  return 0;
}

int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(argc, argv, error);
  if (!options) return Fail(error);
  const app::Options& o = *options;
  if (o.help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  eng::Log::SetEcho(true, o.verbose);
  if (!o.data.empty()) eng::SetDataFolder(o.data);
  if (!CheckContent(o, error)) return Fail(error);
  if (o.checkContent) return RunContentCheck();
  // A broken content file is named at start; the levels it holds cannot be built.
  const auto& contentErrors = content::StartupContentErrors();
  for (const auto& e : contentErrors) eng::Log::Error(e.what());
  for (const auto& file : content::BrokenFiles(contentErrors))
    eng::Log::Error("broken content file " + file + ": what it holds is left out");
  if (!o.record.empty() && !o.autoplay) return Fail("--record goes with --autoplay MODE:LEVEL");
  if (!o.replay.empty() && o.autoplay) return Fail("--replay and --autoplay exclude each other");
  std::optional<ScratchData> scratch;
  if ((o.autoplay || !o.replay.empty()) && o.data.empty()) {
    scratch.emplace();
    if (scratch->dir.empty()) return Fail("cannot make a data folder for the run");
    eng::SetDataFolder(scratch->dir);
  }
  autoplay::RecordedRun recorded;
  if (!o.replay.empty()) {
    if (!autoplay::ReadRecord(o.replay, recorded, error)) return Fail(error);
    eng::Log::SetEcho(o.verbose, o.verbose);
    eng::Random::Seed(recorded.header.seed);
  } else {
    eng::Random::Seed(o.seed.value_or(kDefaultSeed));
  }
  std::vector<autoplay::LevelRef> autoplayLevels;
  if (o.autoplay) {
    auto levels = autoplay::ParseLevelChoice(*o.autoplay, error);
    if (!levels) return Fail(error);
    autoplayLevels = *levels;
    // Quiet: the report lines are the output.
    eng::Log::SetEcho(o.verbose, o.verbose);
  }

  int status = 0;
  // The window outlives the engine, so the renderer lets go of its GL objects while the
  // context still exists.
  eng::GameWindow window;
  {
    eng::Engine engine;
    if (!ApplyDeviceOptions(engine, o, error)) return Fail(error);
    game::RegisterScenes(engine.scenes());
    engine.scenes().Add("Showcase", art::BuildShowcaseScene);
    if (!o.replay.empty())
      status = autoplay::Replay(engine, recorded, [&engine](double dt) { engine.Frame(dt); });
    else if (o.autoplay)
      status = RunAutoplay(engine, o, autoplayLevels, argv[0]);
    else if (!StartScene(engine, o, error))
      return Fail(error);
    else if (o.headless)
      status = RunHeadless(engine, o);
    else
      status = RunWindow(engine, window, o);
    engine.Shutdown();
  }
  return status;
}
