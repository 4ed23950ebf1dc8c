#pragma once
// A conversation with the real game binary: one driver command out, its one JSON reply back,
// so a test can decide its next command from what the game just said.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

class Session {
 public:
  Session(const std::filesystem::path& data, const std::vector<std::string>& extraArgs = {}) {
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> args = {PRIMEVAL_BINARY, "--headless", "--driver", "--data", data.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::string errPath = (data / "stderr.txt").string();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      dup2(toGame[0], 0);
      dup2(fromGame[1], 1);
      int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) dup2(err, 2);
      close(toGame[1]);
      close(fromGame[0]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    in_ = fdopen(toGame[1], "w");
    out_ = fdopen(fromGame[0], "r");
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Finish();
    }
  }

  // Sends one command and returns its reply; a closed pipe reads as {"ok": false}.
  nlohmann::json Send(const std::string& command) {
    sent_.push_back(command);
    std::fputs((command + "\n").c_str(), in_);
    std::fflush(in_);
    std::string line;
    int ch;
    while ((ch = std::fgetc(out_)) != EOF && ch != '\n') line.push_back(char(ch));
    if (line.empty()) return {{"ok", false}, {"error", "no reply"}};
    return nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
  }

  // Quits and returns the exit status (-1 when the game did not exit normally).
  int Quit() {
    Send("quit");
    return Finish();
  }

  // Every command sent so far, one a line, for failure messages.
  std::string Transcript() const {
    std::string s;
    for (auto& c : sent_) s += c + "\n";
    return s;
  }

 private:
  int Finish() {
    if (in_) std::fclose(in_);
    if (out_) std::fclose(out_);
    in_ = out_ = nullptr;
    int st = 0;
    waitpid(pid_, &st, 0);
    pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  std::vector<std::string> sent_;
};

}  // namespace e2e
