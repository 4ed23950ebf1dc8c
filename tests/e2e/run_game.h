#pragma once
// Runs the real game binary headless with driver commands and collects its reply lines.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

struct Run {
  int status = -1;
  std::vector<std::string> lines;
  nlohmann::json Reply(std::size_t i) const { return nlohmann::json::parse(lines.at(i)); }
};

inline std::filesystem::path TempDir(const std::string& name) {
  auto d = std::filesystem::temp_directory_path() / ("primeval-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

// Headless, driven, seeded, with its own data folder.
inline std::string DriverArgs(const std::filesystem::path& dataDir, int seed) {
  return "--headless --driver --seed " + std::to_string(seed) + " --data '" + dataDir.string() + "'";
}

// `commands` go to standard input; `args` follow the binary's name; standard error goes to
// work/stderr.txt. `binary` is a shell command line that starts the game.
inline Run RunGame(const std::string& args, const std::string& commands, const std::filesystem::path& work,
                   const std::string& binary = PRIMEVAL_BINARY) {
  auto input = work / "commands.txt";
  std::ofstream(input) << commands;
  std::string cmd =
      binary + " " + args + " < '" + input.string() + "' 2>'" + (work / "stderr.txt").string() + "'";
  Run run;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return run;
  std::array<char, 65536> buf{};
  std::string acc;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) acc.append(buf.data(), n);
  int st = pclose(p);
  run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::size_t start = 0;
  while (start < acc.size()) {
    auto nl = acc.find('\n', start);
    if (nl == std::string::npos) nl = acc.size();
    run.lines.push_back(acc.substr(start, nl - start));
    start = nl + 1;
  }
  return run;
}

}  // namespace e2e
