#pragma once
// Runs the real game binary headless with driver commands and collects its reply lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The lines of a command text that the driver answers, trimmed: not blank, not a # comment.
inline std::vector<std::string> AnsweredCommands(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    auto last = line.find_last_not_of(" \t\r");
    out.push_back(line.substr(first, last - first + 1));
  }
  return out;
}

struct Run {
  int status = -1;
  std::vector<std::string> commands;  // what was sent that gets an answer, in order
  std::vector<std::string> lines;     // the answers, in the same order

  // The reply to the `nth` (from 0) command that is `command`, or that starts with it and a
  // space ("step" matches "step 60"). Throws when there is no such command or it got no reply.
  nlohmann::json Reply(std::string_view command, int nth = 0) const {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const std::string& c = commands[i];
      bool match = c == command || (c.size() > command.size() && c.compare(0, command.size(), command) == 0 &&
                                    c[command.size()] == ' ');
      if (!match || nth-- > 0) continue;
      if (i >= lines.size())
        throw std::out_of_range("no reply to \"" + c + "\" (the game stopped answering)");
      return nlohmann::json::parse(lines[i]);
    }
    throw std::out_of_range("no command \"" + std::string(command) + "\" was sent");
  }
  // Every command was answered with ok; otherwise which one was not, and its answer.
  ::testing::AssertionResult AllOk() const {
    if (lines.size() != commands.size())
      return ::testing::AssertionFailure()
             << commands.size() << " commands got " << lines.size() << " replies";
    for (std::size_t i = 0; i < lines.size(); ++i) {
      auto reply = nlohmann::json::parse(lines[i], nullptr, false);
      if (!reply.is_object() || !reply.value("ok", false))
        return ::testing::AssertionFailure() << commands[i] << " -> " << lines[i];
    }
    return ::testing::AssertionSuccess();
  }
};

// A whole file as text ("" when it cannot be read).
inline std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Copies a JSON-lines file (a record), each line through `change` on the way.
inline void RewriteLines(const std::filesystem::path& from, const std::filesystem::path& to,
                         const std::function<void(nlohmann::json&)>& change) {
  std::ifstream in(from);
  std::ofstream out(to);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json j = nlohmann::json::parse(line);
    change(j);
    out << j.dump() << "\n";
  }
}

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
  run.commands = AnsweredCommands(commands);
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
