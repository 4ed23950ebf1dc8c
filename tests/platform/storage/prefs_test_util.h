#pragma once
// Shared bits for the preference store tests: a scratch folder per test and log lookups.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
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
