// Fuzzes the automation driver's line parser with every command it has: each line, however
// malformed, gets exactly one line of JSON with "ok" (or nothing, for blank and comment lines),
// an error quotes only a short part of the input, and nothing crashes or runs away.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/driver/driver.h"
#include "platform/driver/driver_commands.h"
#include "platform/storage/files.h"

namespace {

[[noreturn]] void Broken(const std::string& what, const std::string& line) {
  std::fprintf(stderr, "driver fuzz: %s\nline: %.200s\n", what.c_str(), line.c_str());
  std::abort();
}

// Frames one line may run: `step 1e8` or `wait 1e6` are allowed, but not in a fuzzer's time.
constexpr int kFrameBudget = 600;

struct World {
  std::unique_ptr<eng::Engine> engine;
  int framesLeft = 0;

  World() {
    eng::Log::SetEcho(false, false);
    std::filesystem::path dir =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    dir /= "primeval-driver-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    eng::SetDataFolder(dir);
    engine = std::make_unique<eng::Engine>();
    engine->scenes().Add("Start", [](eng::Engine& e) {
      auto* root = e.CreateObject("Root");
      e.CreateObject("Child", root);
      e.CreateObject("Child", root);
      e.CreateObject("Hidden", root)->SetActive(false);
    });
    engine->scenes().Add("Other", [](eng::Engine& e) { e.CreateObject("Elsewhere"); });
  }

  eng::Driver::Hooks Hooks() {
    return {[this] {
              if (framesLeft-- <= 0) throw std::runtime_error("frame budget spent");
              engine->Frame(1.0 / 60);
            },
            nullptr};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World world;
  world.engine->LoadScene("Start");
  world.engine->SetAppPaused(false);
  world.engine->Frame(1.0 / 60);
  eng::Driver driver(*world.engine, world.Hooks());
  eng::AddWorldCommands(driver);

  std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  for (int lines = 0; start <= text.size() && lines < 8; ++lines) {
    std::size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    start = nl == std::string::npos ? text.size() + 1 : nl + 1;

    world.framesLeft = kFrameBudget;
    std::string reply = driver.Handle(line);
    if (reply.empty()) continue;  // blank or a comment
    if (reply.find('\n') != std::string::npos) Broken("a reply of more than one line", line);
    auto json = nlohmann::json::parse(reply, nullptr, false);
    if (!json.is_object() || !json.contains("ok") || !json["ok"].is_boolean())
      Broken("reply without ok: " + reply, line);
    if (!json["ok"].get<bool>()) {
      if (!json["error"].is_string()) Broken("an error without its text", line);
      // The text is held to a short quote; JSON escapes of control bytes may make the line longer.
      std::string error = json["error"];
      if (error.size() > 300) Broken("an error of " + std::to_string(error.size()) + " bytes", line);
      if (reply.size() > 2048) Broken("an error reply of " + std::to_string(reply.size()) + " bytes", line);
    }
    if (driver.quitRequested()) break;
  }
  return 0;
}
