// primeval: the game binary. Window mode by default; --headless runs without a window and
// --driver/--script let a program play it (see --help).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "options.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/device.h"
#include "platform/driver/driver.h"
#include "platform/driver/driver_commands.h"
#include "platform/storage/files.h"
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
    device.SetClock(t);
  }
  return true;
}

bool StartScene(eng::Engine& engine, const app::Options& o, std::string& error) {
  try {
    if (!o.scene.empty())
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

int RunHeadless(eng::Engine& engine, const app::Options& o) {
  auto frame = [&engine, &o] { engine.Frame(o.dt); };
  frame();  // the start scene's first frame
  if (o.driver || !o.script.empty()) {
    eng::Driver driver(engine, {frame, nullptr});
    eng::AddWorldCommands(driver);
    if (!o.script.empty()) {
      std::ifstream in(o.script);
      if (!in) return Fail("cannot read script " + o.script);
      RunDriver(driver, in);
    }
    if (o.driver && !driver.quitRequested()) RunDriver(driver, std::cin);
    return 0;
  }
  for (long n = 1; (o.frames < 0 || n < o.frames) && !engine.quitRequested(); ++n) frame();
  return 0;
}

}  // namespace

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
  if (o.seed) eng::Random::Seed(*o.seed);

  int status = 0;
  {
    eng::Engine engine;
    if (!ApplyDeviceOptions(engine, o, error)) return Fail(error);
    game::RegisterScenes(engine.scenes());
    if (!StartScene(engine, o, error)) return Fail(error);
    if (o.headless)
      status = RunHeadless(engine, o);
    else
      status = Fail("window mode is not in this build yet; use --headless");
    engine.Shutdown();
  }
  return status;
}
