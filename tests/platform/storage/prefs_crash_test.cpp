// A writer killed with SIGKILL at random moments loses nothing it reported as committed, and
// never leaves half a frame behind.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "prefs_test_util.h"

namespace {

using eng::PrefStore;

constexpr int kKeysPerFrame = 50;

// Rounds of kill and reopen: a few in the normal suite; scripts/kill-test runs a thousand.
int Rounds() {
  const char* env = std::getenv("PRIMEVAL_KILL_ROUNDS");
  int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 12;
}

// The frame number an inventory-like side file holds, or -1 when it is not a whole one.
int SideFrame(const std::filesystem::path& file) {
  auto bytes = eng::ReadFileBytes(file);
  if (!bytes || bytes->rfind("frame ", 0) != 0 || bytes->back() != '.') return -1;
  return std::atoi(bytes->c_str() + 6);
}

std::string SlotKey(int i) { return "slot" + std::to_string(i); }
std::string FrameKey(int f) { return "frame/" + std::to_string(f); }

// Child: frame after frame, rewrite every slot with the frame number, add one key of its own,
// commit (every tenth frame a synced milestone commit), replace a side file the way inventories
// are saved, and only then tell the parent the frame is done. Never returns.
[[noreturn]] void Writer(const std::filesystem::path& file, const std::filesystem::path& side, int firstFrame,
                         int reportFd) {
  PrefStore s;
  if (!s.Open(file)) _exit(1);
  for (int f = firstFrame;; ++f) {
    for (int i = 0; i < kKeysPerFrame; ++i) s.SetInt(SlotKey(i), f);
    s.SetFloat("half", float(f) * 0.5f);
    s.SetString("text", "frame " + std::to_string(f));
    s.SetInt(FrameKey(f), f);
    if (f % 10 == 0) s.SyncNextCommit();
    if (!s.Commit()) _exit(2);
    if (!eng::WriteFileAtomic(side, "frame " + std::to_string(f) + ".")) _exit(4);
    if (write(reportFd, &f, sizeof f) != sizeof f) _exit(3);
  }
}

struct CrashTest : prefs_test::ScratchDir {};

TEST_F(CrashTest, KilledWriterLosesNoReportedFrameAndTearsNone) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> killAfterMs(5, 120);
  int lastReported = 0;  // frames 1..lastReported are known to be committed
  int confirmed = 0;     // the last frame the writer itself reported: its side file was written
  int totalFrames = 0;

  const std::filesystem::path side = dir / "inventory_0.pso";
  const int rounds = Rounds();
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The writer may have committed one frame past the last report; start after what is on disk.
    int first = 0;
    {
      PrefStore s;
      ASSERT_TRUE(s.Open(file));
      first = s.GetInt(SlotKey(0)) + 1;
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Writer(file, side, first, fds[1]);
    }
    close(fds[1]);

    // Read reports until the kill moment, then kill mid-whatever and drain what was sent.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(rng));
    int reported = first - 1;
    auto readReports = [&](int timeoutMs) {
      pollfd p{fds[0], POLLIN, 0};
      while (poll(&p, 1, timeoutMs) > 0) {
        int f;
        ssize_t n = read(fds[0], &f, sizeof f);
        if (n != sizeof f) break;
        reported = f;
        confirmed = f;
        if (timeoutMs != 0 && std::chrono::steady_clock::now() >= deadline) break;
      }
    };
    while (std::chrono::steady_clock::now() < deadline) readReports(1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer exited by itself with " << WEXITSTATUS(status);
    readReports(0);
    close(fds[0]);
    lastReported = reported;

    eng::Log::Clear();
    PrefStore s;
    ASSERT_TRUE(s.Open(file));
    EXPECT_EQ(CountLog(eng::LogLevel::Error, {}), 0);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".corrupt-1"));
    int seen = s.GetInt(SlotKey(0), -1);
    if (lastReported == 0 && seen == -1) continue;  // killed before its first commit
    EXPECT_TRUE(seen == lastReported || seen == lastReported + 1)
        << "reported " << lastReported << ", found " << seen;
    for (int i = 0; i < kKeysPerFrame; ++i) ASSERT_EQ(s.GetInt(SlotKey(i)), seen) << SlotKey(i);
    EXPECT_EQ(s.GetFloat("half"), float(seen) * 0.5f);
    EXPECT_EQ(s.GetString("text"), "frame " + std::to_string(seen));
    for (int f = 1; f <= seen; ++f) ASSERT_EQ(s.GetInt(FrameKey(f), -1), f) << FrameKey(f);
    EXPECT_FALSE(s.HasKey(FrameKey(seen + 1)));
    // The side file is whole and holds a frame from the last one the writer reported to the last
    // one committed (a kill between the commit and the file's rename leaves it behind).
    int sideFrame = SideFrame(side);
    EXPECT_TRUE(sideFrame >= confirmed && sideFrame <= seen)
        << "side file holds " << sideFrame << ", reported " << confirmed << ", store " << seen;
    totalFrames = seen;
  }
  // The kills must have landed while frames were being written, not all before the first.
  EXPECT_GT(totalFrames, 100);
  RecordProperty("frames", totalFrames);
  std::printf("kill test: %d rounds, %d frames committed, none lost or torn\n", rounds, totalFrames);
}

}  // namespace
