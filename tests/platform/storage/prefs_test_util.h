#pragma once
// Shared bits for the preference store tests: a scratch folder per test and log lookups.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace prefs_test {

namespace fs = std::filesystem;

// A fresh folder under the temp dir, removed afterwards.
struct ScratchDir : ::testing::Test {
  fs::path dir;
  fs::path file;
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "prefs.sqlite";
    eng::Log::Clear();
  }
  void TearDown() override {
    std::error_code ec;
    // Tests take permissions away; give them back so the folder can go.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto& entry : fs::recursive_directory_iterator(dir, ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  // Log lines of that level containing every one of the texts.
  static int CountLog(eng::LogLevel level, const std::vector<std::string>& texts) {
    int n = 0;
    for (const auto& line : eng::Log::Last(0)) {
      if (line.level != level) continue;
      bool all = true;
      for (const auto& t : texts) all = all && line.text.find(t) != std::string::npos;
      n += all;
    }
    return n;
  }
};

// Runs `body` in a child process as a user that file permissions apply to: root reads and
// writes whatever it likes, so as root the child hands `dir` to "nobody" and becomes it. Returns
// the body's result (0 = all its checks held; it prints what failed), or 100 + a signal.
inline int AsPlainUser(const fs::path& dir, const std::function<int()>& body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0) {
      constexpr uid_t kNobody = 65534;
      std::error_code ec;
      if (chown(dir.c_str(), kNobody, kNobody) != 0) _exit(90);
      for (auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) _exit(91);
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(92);
    }
    int rc = body();
    std::fflush(nullptr);
    _exit(rc);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A check inside such a child: prints what failed and counts it.
#define CHILD_CHECK(failures, cond)                                                       \
  do {                                                                                    \
    if (!(cond)) {                                                                        \
      std::fprintf(stderr, "%s:%d: child check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++(failures);                                                                       \
    }                                                                                     \
  } while (0)

// Runs SQL on the file through a connection of its own (another process's view of the file).
inline void RawExec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

}  // namespace prefs_test
