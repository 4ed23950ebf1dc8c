// A purchase killed at random moments, many rounds: after each relaunch the player has either
// paid and owns the gun, or neither.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "app_run.h"
#include "arsenal/arsenal_assets.h"
#include "arsenal/coin_purchase.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "state/progress_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGun = 2;
constexpr int kPrice = 5000;

// Forks a buyer; kills it `delay` after it starts buying (never, when negative). Returns how
// long the purchase took when it finished before the kill.
std::optional<double> BuyAndKill(const fs::path& folder, double delay) {
  int ready[2];
  if (pipe(ready) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    AppRun run(folder);
    auto t0 = Clock::now();
    if (write(ready[1], "r", 1) != 1) _exit(2);
    BuyWithCoins(*run.saver, run.assets->sniperGunsData, kGun, -1, kPrice);
    double took = std::chrono::duration<double>(Clock::now() - t0).count();
    if (write(ready[1], &took, sizeof took) != sizeof took) _exit(2);
    pause();  // only the kill ends a buyer: nothing gets to save on the way out
    _exit(0);
  }
  close(ready[1]);
  char r = 0;
  std::optional<double> took;
  if (read(ready[0], &r, 1) == 1) {
    if (delay >= 0)
      std::this_thread::sleep_for(std::chrono::duration<double>(delay));
    else {
      double t = 0;
      if (read(ready[0], &t, sizeof t) == sizeof t) took = t;
    }
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (delay >= 0) {
    // Finished before the kill? It wrote its time then.
    fcntl(ready[0], F_SETFL, O_NONBLOCK);
    double t = 0;
    if (read(ready[0], &t, sizeof t) == sizeof t) took = t;
  }
  close(ready[0]);
  return took;
}

void FreshFolder(const fs::path& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  AppRun run(folder);
  store::Set(keys::Coins, kPrice);
  store::Flush();
}

TEST(PurchaseKill, AKillNeverLeavesPaidAndLockedOrOwnedForFree) {
  eng::Log::SetEcho(false, false);
  // Its own folder: other checkouts on this machine may run the same test at once.
  fs::path folder = fs::path(::testing::TempDir()) / ("purchase_kill-" + std::to_string(getpid()));
  eng::SetDataFolder(folder);

  // How long a purchase takes here, so the kills spread over all of it.
  double longest = 0;
  for (int k = 0; k < 5; ++k) {
    FreshFolder(folder);
    auto took = BuyAndKill(folder, -1);
    ASSERT_TRUE(took);
    longest = std::max(longest, *took);
  }

  constexpr int kRounds = 250;
  std::mt19937 rng(20261225);
  std::uniform_real_distribution<double> when(0, longest * 1.2);
  int paidAndOwned = 0, neither = 0, finishedAtRelaunch = 0;
  for (int round = 0; round < kRounds; ++round) {
    FreshFolder(folder);
    BuyAndKill(folder, when(rng));
    bool noteLeft = false;
    {
      eng::Engine probe;  // what the store holds before any load finishes a purchase
      probe.SetService(std::make_unique<eng::PrefsSystem>(folder / "prefs.sqlite"));
      noteLeft = !store::Get(keys::PendingPurchase, "").empty();
    }
    AppRun relaunch(folder);
    int coins = store::Get(keys::Coins);
    bool owned = !relaunch.assets->sniperGunsData.IsLocked(kGun);
    if (coins == 0 && owned) {
      ++paidAndOwned;
      finishedAtRelaunch += noteLeft;
    } else if (coins == kPrice && !owned) {
      ++neither;
    } else {
      ADD_FAILURE() << "round " << round << ": coins " << coins << ", gun " << (owned ? "owned" : "locked");
    }
    EXPECT_EQ(store::Get(keys::PendingPurchase, ""), "") << "round " << round;
  }
  std::printf("%d rounds (purchase %.2f ms): %d paid and owned (%d finished at relaunch), %d neither\n",
              kRounds, longest * 1000, paidAndOwned, finishedAtRelaunch, neither);
  EXPECT_EQ(paidAndOwned + neither, kRounds);
  fs::remove_all(folder);
  eng::Log::SetEcho(true, false);
}

}  // namespace
