/*
 * Runs the preference store against real SQLite files in a scratch folder and checks what it
 * returns, logs and leaves on disk. Tests usually set values, commit or close, then read them
 * through a second store, a forked process or a raw SQLite connection, so the answer comes from
 * the file and not from the first store's memory. Failure tests first damage, lock or restrict the
 * file, then check whether it is moved aside, replaced or left alone. The log is shared by all
 * stores in the process, so tests clear it just before the step whose messages they count.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>

#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "prefs_test_util.h"

namespace {

using eng::LogLevel;
using eng::PrefStore;
using eng::PrefType;
using prefs_test::RawExec;
namespace fs = std::filesystem;

// The scratch folder is made anew for each test, so `file` does not exist until a test or a store
// creates it. Both helpers hand out a unique_ptr, so a test can write `s = Reopen(s)` and carry on
// with the same variable.
struct PrefStoreTest : prefs_test::ScratchDir {
  // Closes `s` and reads the file back in a new store, the way the next launch would.
  std::unique_ptr<PrefStore> Reopen(std::unique_ptr<PrefStore>& s) {
    // The old store must be closed and gone before the new one opens, or the two would hold the
    // file together and the read would not stand for a restart. The caller's pointer is null from
    // here until it takes the result.
    s->Close();
    s.reset();
    auto fresh = std::make_unique<PrefStore>();
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(fresh->Open(file));
    return fresh;
  }
  std::unique_ptr<PrefStore> OpenNew() {
    auto s = std::make_unique<PrefStore>();
    EXPECT_TRUE(s->Open(file));
    return s;
  }
};

// Binary mode keeps the bytes exact for before-and-after comparisons. A file that cannot be opened
// yields an empty string, the same as an empty file, so check for existence where the difference
// matters.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every type keeps its exact value and type in memory and across a restart.
TEST_F(PrefStoreTest, ValuesKeepTheirTypeAndValueAcrossRestart) {
  // The explicit length 3 keeps the zero byte and the `b`; built from the bare literal, the string
  // would end after `a`.
  const std::string nul("a\0b", 3);
  const std::string longText(100000, 'x');
  auto s = OpenNew();
  s->SetInt("Coins", 1234);
  s->SetInt("Min", INT_MIN);
  s->SetInt("Max", INT_MAX);
  s->SetFloat("Volume", 0.75f);
  s->SetFloat("One", 1.0f);  // must stay a float, not turn into the int 1
  s->SetFloat("NegZero", -0.0f);
  // Below the smallest normal float (about 1.18e-38), so this also covers a subnormal value.
  s->SetFloat("Tiny", 1e-38f);
  s->SetString("Load_Scene", "Jungle 2");
  s->SetString("Name", "霸王龙");
  s->SetString("Empty", "");
  s->SetString("Nul", nul);
  s->SetString("Long", longText);
  s->SetInt("", 7);  // an empty key is still a key
  s->SetInt("key with spaces/and.dots", 8);

  // The same checks run twice: pass 0 reads the store that was just written, then swaps in a
  // reopened one, and pass 1 reads what came back from the file.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "after restart");
    EXPECT_EQ(s->GetInt("Coins"), 1234);
    EXPECT_EQ(s->GetInt("Min"), INT_MIN);
    EXPECT_EQ(s->GetInt("Max"), INT_MAX);
    EXPECT_EQ(s->GetFloat("Volume"), 0.75f);
    EXPECT_EQ(s->TypeOf("One"), PrefType::Float);
    EXPECT_EQ(s->GetFloat("One"), 1.0f);
    // -0.0f equals 0.0f under ==, so the sign bit is tested. The positive fallback 5 makes a lost
    // key fail here too.
    EXPECT_TRUE(std::signbit(s->GetFloat("NegZero", 5)));
    EXPECT_EQ(s->GetFloat("Tiny"), 1e-38f);
    EXPECT_EQ(s->GetString("Load_Scene"), "Jungle 2");
    EXPECT_EQ(s->GetString("Name"), "霸王龙");
    EXPECT_TRUE(s->HasKey("Empty"));
    EXPECT_EQ(s->TypeOf("Empty"), PrefType::String);
    // The non-empty fallback tells a stored empty string from a missing key, which would give
    // "fallback".
    EXPECT_EQ(s->GetString("Empty", "fallback"), "");
    EXPECT_EQ(s->GetString("Nul"), nul);
    EXPECT_EQ(s->GetString("Long"), longText);
    EXPECT_EQ(s->GetInt(""), 7);
    EXPECT_EQ(s->GetInt("key with spaces/and.dots"), 8);
    EXPECT_EQ(s->size(), 14u);
    if (pass == 0) s = Reopen(s);
  }
}

TEST_F(PrefStoreTest, AbsentKeysAndWrongTypesReadAsTheFallback) {
  auto s = OpenNew();
  s->SetInt("I", 3);
  s->SetFloat("F", 2.5f);
  s->SetString("S", "12");  // digits in a string are still a string
  struct Case {
    const char* key;
    PrefType type;
  };
  // The first entry names Case because the list's element type is deduced from it; bare braces
  // alone give the compiler nothing to deduce.
  for (Case c : {Case{"I", PrefType::Int},
                 {"F", PrefType::Float},
                 {"S", PrefType::String},
                 {"Absent", PrefType::None}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s->TypeOf(c.key), c.type);
    EXPECT_EQ(s->HasKey(c.key), c.type != PrefType::None);
    // Each block skips the key's own type, so "I", "F" and "S" go through two blocks and "Absent"
    // through all three.
    if (c.type != PrefType::Int) {
      EXPECT_EQ(s->GetInt(c.key), 0);
      EXPECT_EQ(s->GetInt(c.key, -9), -9);
    }
    if (c.type != PrefType::Float) {
      EXPECT_EQ(s->GetFloat(c.key), 0.0f);
      EXPECT_EQ(s->GetFloat(c.key, 1.0f), 1.0f);
    }
    if (c.type != PrefType::String) {
      EXPECT_EQ(s->GetString(c.key), "");
      EXPECT_EQ(s->GetString(c.key, "dflt"), "dflt");
    }
  }
}

TEST_F(PrefStoreTest, WriteOfAnotherTypeReplacesValueAndType) {
  auto s = OpenNew();
  s->SetInt("K", 5);
  // Puts the int in the file first, so the string written next has to replace a stored row and not
  // just a pending value.
  s->Commit();
  s->SetString("K", "five");
  EXPECT_EQ(s->TypeOf("K"), PrefType::String);
  EXPECT_EQ(s->GetInt("K", -1), -1);
  s = Reopen(s);
  EXPECT_EQ(s->TypeOf("K"), PrefType::String);
  EXPECT_EQ(s->GetString("K"), "five");
  s->SetFloat("K", 5.5f);
  s = Reopen(s);
  EXPECT_EQ(s->TypeOf("K"), PrefType::Float);
  EXPECT_EQ(s->GetFloat("K"), 5.5f);
  EXPECT_EQ(s->GetString("K", "x"), "x");
  // Three writes of three types still leave one entry for the key.
  EXPECT_EQ(s->size(), 1u);
}

TEST_F(PrefStoreTest, KeysAreCaseSensitive) {
  auto s = OpenNew();
  s->SetInt("Coins", 1);
  s->SetInt("coins", 2);
  s->SetString("COINS", "3");
  s = Reopen(s);
  EXPECT_EQ(s->GetInt("Coins"), 1);
  EXPECT_EQ(s->GetInt("coins"), 2);
  EXPECT_EQ(s->GetString("COINS"), "3");
  EXPECT_FALSE(s->HasKey("cOINS"));
  EXPECT_EQ(s->size(), 3u);
}

// Runs `body` in a child process; its return value is the child's exit status.
int RunInChild(const std::function<int()>& body) {
  // The child works on a copy of the parent's memory, so a failed EXPECT in it would not reach the
  // parent's test result. Bodies therefore report through their return value.
  pid_t pid = fork();
  // _exit skips exit handlers and stdio flushing, so the child neither runs the test program's
  // shutdown nor prints buffered output inherited from the parent a second time.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // An exit status keeps 8 bits, so bodies should return small numbers. Death by a signal shows as
  // 100 plus its number: SIGSEGV (11) gives 111.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST_F(PrefStoreTest, AnotherProcessSeesCommittedValues) {
  // A child writes, commits and leaves without closing the file (its -wal stays behind).
  int rc = RunInChild([&] {
    // Each step has its own exit code, so a failing `rc` tells which one broke: 1 for the open, 2
    // for the commit, and 3 in the second child for wrong values.
    PrefStore s;
    if (!s.Open(file)) return 1;
    s.SetInt("LevelCompletedCampaign", 6);
    s.SetFloat("Volume", 0.25f);
    // Nineteen digits do not fit an int, and a double could not hold them exactly, so any detour
    // through a number would show.
    s.SetString("PlayDate", "5249555243563419658");
    return s.Commit() ? 0 : 2;
  });
  ASSERT_EQ(rc, 0);
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(file));
    EXPECT_EQ(s.GetInt("LevelCompletedCampaign"), 6);
    EXPECT_EQ(s.GetFloat("Volume"), 0.25f);
    EXPECT_EQ(s.GetString("PlayDate"), "5249555243563419658");
    s.SetInt("Coins", 900);
  }  // closing commits
  rc = RunInChild([&] {
    PrefStore s;
    if (!s.Open(file)) return 1;
    return s.GetInt("Coins") == 900 && s.GetInt("LevelCompletedCampaign") == 6 ? 0 : 3;
  });
  EXPECT_EQ(rc, 0);
}

TEST_F(PrefStoreTest, RewritingTheSameValueIsNotAChange) {
  auto s = OpenNew();
  s->SetInt("Sound", 1);
  s->SetFloat("F", 0.0f);
  ASSERT_TRUE(s->Commit());
  // Later counts are compared with this baseline, so the test does not depend on how many commits
  // came before it.
  auto commits = s->commitCount();
  s->SetInt("Sound", 1);
  s->SetFloat("F", 0.0f);
  // The setter itself compares old and new, so the store is clean before Commit is even called.
  // Commit then succeeds without adding to the count.
  EXPECT_FALSE(s->dirty());
  EXPECT_TRUE(s->Commit());
  EXPECT_EQ(s->commitCount(), commits);
  // The two zeros are equal under ==, so a store comparing floats that way would drop this write.
  s->SetFloat("F", -0.0f);  // another bit pattern, so it is written
  EXPECT_TRUE(s->dirty());
  s->SetInt("Sound", 0);
  ASSERT_TRUE(s->Commit());
  EXPECT_EQ(s->commitCount(), commits + 1);  // both in one transaction
  s = Reopen(s);
  EXPECT_TRUE(std::signbit(s->GetFloat("F", 1)));
  EXPECT_EQ(s->GetInt("Sound", 9), 0);
}

// Values another tool put in the file that the game cannot hold.
TEST_F(PrefStoreTest, OddStoredValuesAreClampedOrIgnored) {
  {
    // This first session creates the table and closes at the end of the block, so the raw INSERT
    // below finds it and meets no open store.
    PrefStore s;
    ASSERT_TRUE(s.Open(file));
    s.SetInt("Keep", 1);
  }
  // Each number lies outside its C++ type: 5000000000 is above INT_MAX (2147483647) and 1e300 is
  // above the largest float (about 3.4e38), so it reads as infinity.
  RawExec(file,
          "INSERT INTO prefs VALUES('Blob', x'0102'), ('Big', 5000000000), ('Small', -5000000000),"
          "('Nan', NULL), ('Real', 1e300)");
  eng::Log::Clear();
  PrefStore s;
  ASSERT_TRUE(s.Open(file));
  EXPECT_FALSE(s.HasKey("Blob"));
  EXPECT_EQ(CountLog(LogLevel::Warning, {"Blob", file.string()}), 1);
  EXPECT_EQ(s.GetInt("Big"), INT_MAX);
  EXPECT_EQ(s.GetInt("Small"), INT_MIN);
  EXPECT_EQ(CountLog(LogLevel::Warning, {"Big", "clamped"}), 1);
  EXPECT_TRUE(std::isnan(s.GetFloat("Nan")));
  EXPECT_TRUE(std::isinf(s.GetFloat("Real")));
  EXPECT_EQ(s.GetInt("Keep"), 1);
  // With no texts to match, CountLog counts every error line, so this demands that odd rows raise
  // no error at all.
  EXPECT_EQ(CountLog(LogLevel::Error, {}), 0);
  EXPECT_TRUE(fs::exists(file));
}

// SQLite stores a bound NaN as NULL, so the store has to turn NULL back into a float NaN on load.
// NaN is unequal to itself, hence isnan.
TEST_F(PrefStoreTest, NanFloatSurvivesARestart) {
  auto s = OpenNew();
  s->SetFloat("F", std::nanf(""));
  s = Reopen(s);
  EXPECT_EQ(s->TypeOf("F"), PrefType::Float);
  EXPECT_TRUE(std::isnan(s->GetFloat("F")));
}

// Damaged or foreign files: each is kept under a new name, the error names both files, and a
// fresh store takes its place.
TEST_F(PrefStoreTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  // `make` puts the damage at the path where the store is about to be opened.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // store opens it.
  auto writeBytes = [](const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  };
  std::vector<Case> cases = {
      {"garbage bytes", [&](const fs::path& p) { writeBytes(p, std::string(5000, '\x5a') + "not sqlite"); }},
      {"sqlite header then garbage",
       [&](const fs::path& p) {
         // The length 16 includes the zero byte that ends SQLite's header string. The file passes
         // that first check, and the damage shows up further in.
         writeBytes(p, std::string("SQLite format 3\0", 16) + std::string(8000, '\x7f'));
       }},
      {"database with another table",
       [&](const fs::path& p) {
         RawExec(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a',1)");
       }},
      {"prefs table with typed values",
       [&](const fs::path& p) { RawExec(p, "CREATE TABLE prefs(k TEXT PRIMARY KEY NOT NULL, v REAL)"); }},
      {"prefs table without a key", [&](const fs::path& p) { RawExec(p, "CREATE TABLE prefs(k TEXT, v)"); }},
      {"truncated store",
       [&](const fs::path& p) {
         {
           // The inner block closes the store before the cut. The 3000 values of 50 bytes come to
           // 150,000 bytes, so halving the file removes real rows.
           PrefStore s;
           ASSERT_TRUE(s.Open(p));
           for (int i = 0; i < 3000; ++i) s.SetString("key" + std::to_string(i), std::string(50, 'v'));
         }
         fs::resize_file(p, fs::file_size(p) / 2);
       }},
      {"folder in the way",
       [&](const fs::path& p) {
         fs::create_directory(p);
         writeBytes(p / "inside.txt", "kept");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Cases share one test and so one folder. Emptying it keeps the expected name at .corrupt-1
    // for each case.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    c.make(file);
    // Recorded before Open, because afterwards `file` is the fresh store and no longer shows what
    // was there.
    bool isDir = fs::is_directory(file);
    std::string before = isDir ? "" : ReadAll(file);
    eng::Log::Clear();

    PrefStore s;
    EXPECT_TRUE(s.Open(file));
    EXPECT_TRUE(s.onDisk());
    // A truncated store still gives the rows before the cut; the others have none to give.
    if (std::string(c.name) != "truncated store") {
      EXPECT_EQ(s.size(), 0u);
    }
    fs::path aside = file;
    aside += ".corrupt-1";
    ASSERT_TRUE(fs::exists(aside));
    if (isDir)
      EXPECT_EQ(ReadAll(aside / "inside.txt"), "kept");
    else
      EXPECT_EQ(ReadAll(aside), before);
    EXPECT_EQ(CountLog(LogLevel::Error, {file.string(), aside.string()}), 1);

    // The replacement has to be a sound store itself: it takes a value, and the second open reads
    // it back without moving anything aside again.
    s.SetInt("Coins", 42);
    s.Close();
    PrefStore again;
    ASSERT_TRUE(again.Open(file));
    EXPECT_EQ(again.GetInt("Coins"), 42);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-2"));
  }
}

// A stale -wal of the damaged file must go with it, not be replayed into the fresh store.
TEST_F(PrefStoreTest, SidecarsMoveAsideWithTheDamagedFile) {
  const std::string wal(100, '\x02');
  std::ofstream(file, std::ios::binary) << std::string(4096, '\x01');
  std::ofstream(file.string() + "-wal", std::ios::binary) << wal;
  PrefStore s;
  ASSERT_TRUE(s.Open(file));
  // The suffix follows the new name, so the moved pair still matches SQLite's rule of database
  // name plus "-wal".
  EXPECT_EQ(ReadAll(file.string() + ".corrupt-1-wal"), wal);
  s.SetInt("A", 1);
  ASSERT_TRUE(s.Commit());
  s.Close();
  PrefStore again;
  ASSERT_TRUE(again.Open(file));
  EXPECT_EQ(again.GetInt("A"), 1);
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt-2"));
}

TEST_F(PrefStoreTest, UnusableFolderKeepsWorkingInMemory) {
  std::ofstream(dir / "plainfile") << "x";
  // This path fails for root as well, which a folder with its permissions removed would not.
  fs::path inside = dir / "plainfile" / "prefs.sqlite";  // a file cannot hold a folder
  PrefStore s;
  EXPECT_FALSE(s.Open(inside));
  EXPECT_FALSE(s.onDisk());
  EXPECT_GE(CountLog(LogLevel::Error, {inside.string(), "memory only"}), 1);
  s.SetInt("Coins", 5);
  s.SetString("Load_Scene", "Jungle 1");
  EXPECT_EQ(s.GetInt("Coins"), 5);
  EXPECT_EQ(s.GetString("Load_Scene"), "Jungle 1");
  EXPECT_FALSE(s.Commit());
  // With no file behind the store, a failed Commit leaves nothing pending. That differs from a
  // locked file, where the changes stay dirty for a retry.
  EXPECT_FALSE(s.dirty());
  EXPECT_EQ(s.GetInt("Coins"), 5);
}

// An intact store the game cannot open or cannot write is never moved aside: it is read when it
// can be, the game runs on memory and says why, and the next launch that can open it finds it all.
TEST_F(PrefStoreTest, IntactStoreThatCannotBeUsedIsLeftAlone) {
  struct Case {
    const char* name;
    fs::perms filePerms, dirPerms;
    bool killedWriter;  // the last session was killed, so its commits are still in the -wal
    bool readable;
  };
  const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
  const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec;
  const Case cases[] = {
      {"file without read permission", fs::perms::none, fs::perms::owner_all, false, false},
      {"read-only file", fs::perms::owner_read, fs::perms::owner_all, false, true},
      {"read-only folder", rw, rx, false, true},
      {"read-only folder after a kill", fs::perms::owner_read, rx, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::permissions(dir, fs::perms::owner_all);
    // The sidecars go too, or a -wal left by one case could meet the next case's new database.
    // Removing a file that is not there is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    {
      PrefStore s;
      ASSERT_TRUE(s.Open(file));
      s.SetInt("Coins", 77);
      s.SetString("Load_Scene", "jungle day");
    }
    if (c.killedWriter) {
      int rc = RunInChild([&] {
        PrefStore s;
        if (!s.Open(file)) return 1;
        s.SetInt("LevelCompletedCampaign", 6);
        // Returning would destroy `s` first. Ending the process here skips its destructor, so the
        // commit stays in the -wal and is not folded into the main file.
        _exit(s.Commit() ? 0 : 2);  // without closing the store
      });
      ASSERT_EQ(rc, 0);
      ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    }
    const std::string before = ReadAll(file);
    for (const char* suffix : {"", "-wal", "-shm"})
      if (fs::exists(file.string() + suffix)) fs::permissions(file.string() + suffix, c.filePerms);
    fs::permissions(dir, c.dirPerms);

    // Permissions do not bind root, so the checks run in a child that gives root up. Its log and
    // store are its own; the parent sees just the number of failed checks.
    int failures = prefs_test::AsPlainUser(dir, [&] {
      int f = 0;
      eng::Log::Clear();
      PrefStore s;
      CHILD_CHECK(f, !s.Open(file));
      CHILD_CHECK(f, !s.onDisk());
      CHILD_CHECK(f, s.loadedReadOnly() == c.readable);
      CHILD_CHECK(f, s.memoryOnlyReason().find(file.string()) != std::string::npos);
      CHILD_CHECK(f, CountLog(LogLevel::Error, {file.string(), "memory only"}) == 1);
      CHILD_CHECK(f, s.GetInt("Coins", -1) == (c.readable ? 77 : -1));
      CHILD_CHECK(f, s.GetString("Load_Scene") == (c.readable ? "jungle day" : ""));
      if (c.killedWriter) {
        // This value sits in the -wal alone, so a read of the main file by itself would miss it.
        CHILD_CHECK(f, s.GetInt("LevelCompletedCampaign") == 6);
      }
      s.SetInt("Coins", 1);
      CHILD_CHECK(f, s.GetInt("Coins") == 1);
      CHILD_CHECK(f, !s.Commit());
      return f;
    });
    // Besides failed checks, 90 to 92 mean the child could not change user, and 100 or more means
    // a signal ended it.
    EXPECT_EQ(failures, 0);

    fs::permissions(dir, fs::perms::owner_all);
    for (const char* suffix : {"", "-wal", "-shm"})
      if (fs::exists(file.string() + suffix)) fs::permissions(file.string() + suffix, rw);
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
    // Compared before `later` opens, since a writable open may change the file. EXPECT_TRUE keeps
    // a failure from printing two whole binary files.
    EXPECT_TRUE(ReadAll(file) == before) << "the store was changed";
    PrefStore later;
    ASSERT_TRUE(later.Open(file));
    // Still 77: the 1 set in the child lived in memory and went with it.
    EXPECT_EQ(later.GetInt("Coins"), 77);
    EXPECT_EQ(later.GetString("Load_Scene"), "jungle day");
    if (c.killedWriter) {
      EXPECT_EQ(later.GetInt("LevelCompletedCampaign"), 6);
    }
    EXPECT_TRUE(later.memoryOnlyReason().empty());
  }
}

TEST_F(PrefStoreTest, ZeroLengthStoreIsReplacedWithAMessage) {
  // SQLite accepts a zero-length file as a new, empty database, so the store has to notice this
  // case for itself.
  std::ofstream(file, std::ios::binary).flush();
  ASSERT_EQ(fs::file_size(file), 0u);
  PrefStore s;
  ASSERT_TRUE(s.Open(file));
  EXPECT_EQ(CountLog(LogLevel::Warning, {file.string(), "empty"}), 1);
  s.SetInt("Coins", 3);
  s.Close();
  // Drops the first open's warning, so the count at the end covers just the second open.
  eng::Log::Clear();
  PrefStore again;
  ASSERT_TRUE(again.Open(file));
  EXPECT_EQ(again.GetInt("Coins"), 3);
  EXPECT_EQ(CountLog(LogLevel::Warning, {"empty"}), 0);  // a fresh install's new file says nothing
}

// Milestones ask for a commit synced to the disk; only that one commit pays for it.
TEST_F(PrefStoreTest, SyncNextCommitAppliesToOneCommit) {
  auto s = OpenNew();
  s->SetInt("Sound", 1);
  ASSERT_TRUE(s->Commit());
  EXPECT_EQ(s->syncedCommitCount(), 0u);
  s->SetInt("Coins", 640);
  s->SyncNextCommit();
  ASSERT_TRUE(s->Commit());
  EXPECT_EQ(s->syncedCommitCount(), 1u);
  s->SetInt("Coins", 1280);
  ASSERT_TRUE(s->Commit());
  EXPECT_EQ(s->syncedCommitCount(), 1u);
  s->SyncNextCommit();  // nothing changed: nothing to sync, and the request does not linger
  ASSERT_TRUE(s->Commit());
  s->SetInt("Sound", 0);
  ASSERT_TRUE(s->Commit());
  EXPECT_EQ(s->syncedCommitCount(), 1u);
  s = Reopen(s);
  EXPECT_EQ(s->GetInt("Coins"), 1280);
}

// Another process holding the file locked: the file is good, so it is left alone.
TEST_F(PrefStoreTest, LockedFileAtOpenIsLeftAlone) {
  // Made with raw SQL so that the file has SQLite's default rollback journal. There an exclusive
  // lock shuts out readers too; in WAL mode, which the store sets on its own files, readers would
  // still get in.
  RawExec(file,
          "CREATE TABLE prefs(k TEXT PRIMARY KEY NOT NULL, v) WITHOUT ROWID; INSERT INTO prefs "
          "VALUES('Coins', 77)");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    PrefStore s;
    EXPECT_FALSE(s.Open(file));
    EXPECT_GE(CountLog(LogLevel::Error, {file.string(), "memory only"}), 1);
  }
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1"));
  PrefStore s;
  ASSERT_TRUE(s.Open(file));
  EXPECT_EQ(s.GetInt("Coins"), 77);
}

// A commit that cannot get the write lock keeps its changes and lands on a later try.
TEST_F(PrefStoreTest, FailedCommitKeepsChangesAndRetries) {
  auto s = OpenNew();
  s->SetInt("Coins", 1);
  ASSERT_TRUE(s->Commit());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes the write lock alone. The store already has its connection open, so it is the commit
  // that fails.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  eng::Log::Clear();
  s->SetInt("Coins", 2);
  s->SetString("Load_Scene", "Menu");
  EXPECT_FALSE(s->Commit());
  // The second failure in a row is there for the log check below: it must not add another error
  // line.
  EXPECT_FALSE(s->Commit());
  EXPECT_TRUE(s->dirty());
  EXPECT_EQ(s->GetInt("Coins"), 2);
  EXPECT_EQ(CountLog(LogLevel::Error, {"cannot save", file.string()}), 1);  // once per run of failures
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // No setter is called in between, so the retry has to write both changes kept from the failed
  // tries.
  EXPECT_TRUE(s->Commit());
  EXPECT_FALSE(s->dirty());
  EXPECT_EQ(CountLog(LogLevel::Warning, {"works again"}), 1);
  s = Reopen(s);
  EXPECT_EQ(s->GetInt("Coins"), 2);
  EXPECT_EQ(s->GetString("Load_Scene"), "Menu");
}

TEST_F(PrefStoreTest, FileUsesTheDocumentedLayout) {
  {
    PrefStore s;
    ASSERT_TRUE(s.Open(file));
    s.SetInt("I", 1);
    s.SetFloat("F", 1.0f);
    s.SetString("S", "1");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // typeof gives the storage class SQLite really used: 1.0f must be real, not integer, and "1"
  // must stay text. ORDER BY fixes the row order for the comparison below.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT k, typeof(v) FROM prefs ORDER BY k", -1, &st, nullptr), SQLITE_OK);
  std::vector<std::string> rows;
  // The text pointers last until the next step, so each row is copied into a string straight away.
  while (sqlite3_step(st) == SQLITE_ROW)
    rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + "=" +
                   reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  // Finalized before `st` is reused; a statement left open would also make sqlite3_close refuse to
  // close.
  sqlite3_finalize(st);
  // WAL mode is recorded in the database file, so this separate connection sees the mode the store
  // chose.
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(rows, (std::vector<std::string>{"F=real", "I=integer", "S=text"}));
  EXPECT_EQ(mode, "wal");
}

}  // namespace
