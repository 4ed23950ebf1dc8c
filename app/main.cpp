// primeval: the game binary. Window mode by default; --headless runs without a window and
// --driver/--script let a program play it (see --help).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "art/showcase.h"
#include "autoplay/autoplay.h"
#include "autoplay/human_report.h"
#include "autoplay/replay.h"
#include "device_command.h"
#include "graphics_quality.h"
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

// Seed of runs that name none, so a record always says which one it used.
constexpr unsigned long long kDefaultSeed = 20261223;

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

// Whether a window recording still replays after this driver command: it only runs frames,
// reads, or goes in as device events.
bool KeepsRecordReplayable(const std::string& line) {
  static const std::set<std::string> kKeep = {"scene",      "step",   "wait",  "until-scene", "tree",
                                              "get",        "peek",   "state", "events",      "log",
                                              "screenshot", "device", "quit"};
  std::istringstream words(line);
  std::string word, next;
  words >> word >> next;
  if (word.empty() || word[0] == '#') return true;
  if (word == "pref") return next == "get";
  if (word == "ads") return next.empty();
  return kKeep.count(word) > 0;
}

// Feeds driver commands from a stream; returns when it ends or on quit. While a window session
// is recorded, a command that changes the game past the devices is named once.
void RunDriver(eng::Driver& driver, std::istream& in, bool recording) {
  std::string line;
  std::set<std::string> named;
  while (!driver.quitRequested() && std::getline(in, line)) {
    if (recording && !KeepsRecordReplayable(line)) {
      std::string word = line.substr(0, line.find(' '));
      if (named.insert(word).second)
        std::fprintf(stderr,
                     "primeval: warning: driver command %s changes the game past the device input; the "
                     "recording will not replay it\n",
                     eng::QuoteInput(word).c_str());
    }
    std::string reply = driver.Handle(line);
    if (reply.empty()) continue;
    std::fwrite(reply.data(), 1, reply.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

// The script's commands first, then standard input, until either says quit. `more` adds the
// commands only this mode has.
int RunDriverSession(eng::Engine& engine, eng::Driver::Hooks hooks, const app::Options& o,
                     const std::function<void(eng::Driver&)>& more = {}) {
  eng::Driver driver(engine, std::move(hooks));
  game::AddDriverCommands(driver);
  if (more) more(driver);
  const bool recording = !o.record.empty() && !o.autoplay;
  if (!o.script.empty()) {
    std::ifstream in(o.script);
    if (!in) return Fail("cannot read script " + o.script);
    RunDriver(driver, in, recording);
  }
  if (o.driver && !driver.quitRequested()) RunDriver(driver, std::cin, recording);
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

// Why a window session's frames stopped, for its record's end line.
std::string EndOfSession(bool closed, eng::Engine& engine) {
  return closed ? "closed" : engine.quitRequested() ? "quit" : "stopped";
}

int RunWindow(eng::Engine& engine, eng::GameWindow& window, const app::Options& o,
              std::map<std::string, std::string> sessionData) {
  eng::WindowOptions wo;
  wo.title = "Primeval Safari";
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  // Runs that count frames or are driven by a program stay reproducible: fixed frame time.
  bool fixedStep = !o.wallClock && (o.frames >= 0 || o.driver || !o.script.empty());
  wo.vsync = !fixedStep;
  if (!window.Open(wo)) return Fail("cannot open the game window: " + window.error());
  engine.Service<eng::Renderer>();
  engine.Service<eng::AudioSystem>().UseSdlBackend();
  engine.Service<eng::DeviceState>().openUrlsOnDesktop = true;

  std::unique_ptr<autoplay::SessionRecorder> rec;
  if (!o.record.empty()) {
    // The device clock starts at a known moment and runs on the game's clock from now on, so
    // the replay reads the same times.
    auto& wall = engine.Service<eng::WallClock>();
    if (!wall.isSet()) wall.Set(wall.Now());
    autoplay::RecordHeader h;
    h.kind = autoplay::RecordKind::Window;
    h.seed = o.seed.value_or(kDefaultSeed);
    h.build = autoplay::BuildHash();
    h.content = autoplay::ContentHash();
    h.clock = wall.Now().Iso();
    h.scene = o.showcase ? "Showcase" : o.scene;
    h.screenW = window.width(), h.screenH = window.height();
    window.PointSize(h.windowW, h.windowH);
    const auto& device = engine.Service<eng::DeviceState>();
    h.memoryMB = device.systemMemoryMB;
    h.offline = device.reachability == eng::NetworkReachability::NotReachable;
    h.data = std::move(sessionData);
    try {
      rec = std::make_unique<autoplay::SessionRecorder>(engine, o.record, h);
    } catch (const std::runtime_error& e) {
      return Fail(e.what());
    }
  }

  bool closed = false;
  app::PlayerWindow player;
  player.Start(window);
  app::GraphicsQuality quality;
  // A recorded session measures nothing: the level it would store depends on the machine, and
  // the replay must find the same saved progress.
  quality.Start(engine.Service<eng::Renderer>(), !fixedStep && !rec);
  auto frame = [&] {
    if (!window.PumpEvents(engine)) closed = true;
    player.Apply(window);
    quality.Apply(engine.Service<eng::Renderer>());
    double dt = fixedStep ? o.dt : WallDelta();
    if (rec) rec->BeforeFrame(dt);
    engine.Frame(dt);
    if (rec) rec->AfterFrame();
  };
  auto present = [&] {
    window.Present();
    quality.FrameDone();
  };
  // The record's end line, once the frames stop.
  auto finish = [&](int status) {
    if (!rec) return status;
    try {
      rec->End(EndOfSession(closed, engine));
    } catch (const std::runtime_error& e) {
      return Fail(e.what());
    }
    return status;
  };
  if (o.driver || !o.script.empty()) {
    auto screenshot = [&](const std::string& file) {
      frame();
      bool ok = window.Screenshot(file);
      present();
      return ok;
    };
    auto presented = [&] {
      frame();
      present();
    };
    return finish(RunDriverSession(engine, {presented, screenshot}, o,
                                   [&window](eng::Driver& d) { app::AddDeviceCommand(d, window); }));
  }
  for (long n = 0; !closed && !engine.quitRequested(); ++n) {
    frame();
    bool last = o.frames >= 0 && n + 1 >= o.frames;
    if (last && !o.screenshot.empty() && !window.Screenshot(o.screenshot))
      return finish(Fail("cannot write screenshot " + o.screenshot));
    present();
    if (last) break;
    if (!fixedStep) player.Pace();
  }
  return finish(0);
}

// A recorded window session, headless: its events go through a window that is never opened
// (its own state, F11's full screen, still follows them) and the player's window settings as
// in the window.
int ReplayRecorded(eng::Engine& engine, const autoplay::RecordedRun& run) {
  eng::GameWindow stand;
  app::PlayerWindow player;
  autoplay::ReplayHooks hooks;
  if (run.header.kind == autoplay::RecordKind::Window) {
    player.Start(stand);
    hooks.device = [&](const eng::WindowEvent& e) { stand.Dispatch(e, engine); };
    hooks.frame = [&](double dt) {
      player.Apply(stand);
      engine.Frame(dt);
    };
  } else {
    hooks.frame = [&engine](double dt) { engine.Frame(dt); };
  }
  try {
    return autoplay::Replay(engine, run, hooks);
  } catch (const std::exception& e) {
    return Fail(std::string("replay: ") + e.what());  // a start scene this build does not have
  }
}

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
  autoplay::Profile profile = *autoplay::ProfileNamed(o.profile);
  profile.seed = o.seed.value_or(kDefaultSeed);
  if (levels.size() == 1 && o.seeds == 0) {
    autoplay::RecordTo record{o.record, o.seed.value_or(kDefaultSeed), o.dt};
    try {
      auto out = autoplay::PlayLevel(
          engine, levels[0], o.gun, [&engine, &o] { engine.Frame(o.dt); }, 900,
          o.record.empty() ? nullptr : &record, profile);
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
  // The step at full precision: a child rounding it would play another game than the same seed alone.
  char step[32];
  std::snprintf(step, sizeof step, "%.17g", o.dt);
  s.childArgs = {"--content", eng::ContentFolder().string(), "--dt", step};
  s.childArgs.insert(s.childArgs.end(), {"--profile", o.profile});
  try {
    if (o.seeds > 0) return autoplay::RunSeeds(levels, s, o.seeds, o.seed.value_or(kDefaultSeed));
    if (o.seed) s.childArgs.insert(s.childArgs.end(), {"--seed", std::to_string(*o.seed)});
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
  if (o.version) {
    std::printf("primeval %s (content %s)\n", PRIMEVAL_VERSION, autoplay::ContentHash().c_str());
    return 0;
  }
  // A broken content file is named at start; the levels it holds cannot be built.
  const auto& contentErrors = content::StartupContentErrors();
  for (const auto& e : contentErrors) eng::Log::Error(e.what());
  for (const auto& file : content::BrokenFiles(contentErrors))
    eng::Log::Error("broken content file " + file + ": what it holds is left out");
  if (!o.replay.empty() && o.autoplay) return Fail("--replay and --autoplay exclude each other");
  if (!o.replay.empty() && !o.record.empty()) return Fail("--replay and --record exclude each other");
  if (!o.record.empty() && !o.autoplay && o.headless)
    return Fail("--record writes down a window session or an autoplay level (MODE:LEVEL), not --headless");
  std::optional<ScratchData> scratch;
  if ((o.autoplay || !o.replay.empty()) && o.data.empty()) {
    scratch.emplace();
    if (scratch->dir.empty()) return Fail("cannot make a data folder for the run");
    eng::SetDataFolder(scratch->dir);
  }
  autoplay::RecordedRun recorded;
  if (!o.replay.empty()) {
    if (!autoplay::ReadRecord(o.replay, recorded, error)) return Fail(error);
    if (recorded.header.kind == autoplay::RecordKind::Window) {
      // The session's saved data goes into the replay's folder: never over someone's progress.
      std::error_code ec;
      if (!o.data.empty() && !std::filesystem::is_empty(eng::DataFolder(), ec))
        return Fail("--data " + o.data +
                    ": a window replay needs an empty folder (it gets the session's data)");
      if (!autoplay::RestoreDataFolder(recorded.header.data, error)) return Fail(error);
    }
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

  // A window session's record starts with the saved data it started from, read before the
  // engine opens any of it.
  std::map<std::string, std::string> sessionData;
  if (!o.record.empty() && !o.autoplay) sessionData = autoplay::SnapshotDataFolder();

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
      status = ReplayRecorded(engine, recorded);
    else if (o.autoplay)
      status = RunAutoplay(engine, o, autoplayLevels, argv[0]);
    else if (!StartScene(engine, o, error))
      return Fail(error);
    else if (o.headless)
      status = RunHeadless(engine, o);
    else
      status = RunWindow(engine, window, o, std::move(sessionData));
    engine.Shutdown();
  }
  return status;
}
