/*
 * Runs programs through fork and execv and collects their standard output over pipes. StartChild
 * hands the caller the read end, ReadChildren is called repeatedly until a child is marked ended,
 * and WaitChild then closes the pipe and reaps the process.
 */
#include "platform/device/child_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace eng {

ChildProcess StartChild(const std::vector<std::string>& args) {
  if (args.empty()) throw std::runtime_error("no program to start");
  int pipefd[2];
  if (pipe(pipefd) != 0) throw std::runtime_error("pipe failed");
  ChildProcess c;
  c.pid = fork();
  if (c.pid < 0) throw std::runtime_error("fork failed");
  if (c.pid == 0) {
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
    // from the parent. WaitChild reports it as "exited 127".
    _exit(127);
  }
  // While the parent holds a write end, the pipe never reaches end of file.
  close(pipefd[1]);
  c.out = pipefd[0];
  return c;
}

void ReadChildren(const std::vector<ChildProcess*>& children) {
  std::vector<pollfd> fds;
  std::vector<ChildProcess*> which;
  for (ChildProcess* c : children)
    if (!c->ended) {
      fds.push_back({c->out, POLLIN, 0});
      which.push_back(c);
    }
  if (fds.empty()) return;
  if (poll(fds.data(), fds.size(), -1) < 0) {
    if (errno == EINTR) return;
    throw std::runtime_error("poll failed");
  }
  for (std::size_t k = 0; k < fds.size(); ++k) {
    // A hang-up may still leave output to read, so only a read without data marks the end.
    if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buf[4096];
    ssize_t n = read(which[k]->out, buf, sizeof buf);
    if (n > 0)
      which[k]->output.append(buf, std::size_t(n));
    else
      which[k]->ended = true;
  }
}

std::string WaitChild(ChildProcess& c) {
  if (c.out >= 0) close(c.out);
  c.out = -1;
  int status = 0;
  waitpid(c.pid, &status, 0);
  if (WIFSIGNALED(status)) return "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
  return WEXITSTATUS(status) == 0 ? "" : "exited " + std::to_string(WEXITSTATUS(status));
}

std::filesystem::path MakeTempFolder(const std::string& prefix) {
  // mkdtemp replaces the X's in place, so tmpl becomes the real path.
  std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a folder in " + tmpl);
  return tmpl;
}

}  // namespace eng
