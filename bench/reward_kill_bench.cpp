// Claims and prizes killed at random moments: a child process plays seven days of the calendar
// and the wheel (claim day d, win element d, close the prize) and is killed with SIGKILL at a
// random moment; the next start must find each prize fully paid or not at all. The recovered
// state (coins, "LastTaken", the element keys, the inventory on disk) must equal the state after
// some whole number of prizes of an unkilled run.
//
//   build/bench/reward_kill_bench [ROUNDS]      (default 300)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "arsenal/arsenal_assets.h"
#include "platform/content/asset_json.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/clock.h"
#include "platform/storage/files.h"
#include "platform/storage/prefs.h"
#include "rewards/daily_reward.h"
#include "rewards/prize_commit.h"
#include "rewards/sw_manager.h"
#include "scenes/menu_scene.h"
#include "services/ads_manager.h"
#include "state/game_modes.h"
#include "state/progress_store.h"

namespace {

namespace fs = std::filesystem;

std::unique_ptr<eng::Engine> MakeEngine(const fs::path& dir) {
  eng::SetDataFolder(dir);
  auto e = std::make_unique<eng::Engine>();
  e->SetService(std::make_unique<eng::PrefsSystem>(dir / "prefs.sqlite"));
  for (const char* s : scenes::kGameplay) e->scenes().Add(s, [](eng::Engine&) {});
  e->scenes().Add(scenes::kMenu, game::BuildMenuScene);
  AdsManager::EnsureInstance(*e);
  return e;
}

// What a prize may change, as it stands on disk: keys and the sniper inventory file.
std::string Snapshot(eng::Engine& e) {
  std::string s = "Coins=" + std::to_string(store::Get(keys::Coins)) +
                  " LastTaken=" + std::to_string(store::Get(keys::LastTaken));
  for (auto k : {keys::First_Ele, keys::Second_Ele, keys::Third_Ele, keys::Fourth_Ele, keys::Fifth_Ele,
                 keys::Sixth_Ele, keys::Spin_Adventure})
    s += " " + std::string(k.name) + "=" + std::to_string(store::Get(k));
  s += " " + asset_json::Dump(e.Service<ArsenalAssets>().sniperGunsData.ToJson());
  return s;
}

// The day's menu: the calendar's claim, the wheel's element, the prize closed. `after` runs after
// each prize.
template <class F>
void PlayWeek(eng::Engine& e, F after) {
  eng::WallClock::SetTimeZone("UTC0");
  store::Set(keys::ShowReward, 1);
  for (int d = 1; d <= 7; ++d) {
    e.Service<eng::WallClock>().Set({2027, 1, d, 12, 0, 0});
    DailyReward::gameStart = false;
    SWManager::numOfDraws = 0;
    e.LoadScene(scenes::kMenu);
    for (int k = 0; k < 3; ++k) e.Frame(1.0 / 60);
    after();  // the day's check has run: a first one records "LastTaken" = 1
    e.FindObjectOfType<DailyReward>()->claimReward(store::Get(keys::LastTaken));
    e.Frame(1.0 / 60);
    after();
    if (d <= 6) {
      SWManager* wheel = e.FindObjectOfType<SWManager>(true);
      wheel->giveReward(std::to_string(d));
      e.Frame(1.0 / 60);
      after();
      wheel->closeSubSpinPanel();
      e.Frame(1.0 / 60);
    }
  }
}

// A new start of the app on `dir`: the store and the inventory files as the menu finds them.
std::string Recover(const fs::path& dir, bool* pending) {
  auto e = MakeEngine(dir);
  auto* saver = e->CreateObject("PersistableSO")->AddComponent<PersistableSO>();
  saver->SetEnabled(false);
  e->Service<ArsenalAssets>().ConfigureSaver(*saver);
  saver->SetEnabled(true);  // loads the files
  *pending = rewards::FinishPendingPrize(*saver);
  return Snapshot(*e);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 300;
  fs::path base = fs::temp_directory_path() / ("primeval-reward-kill-" + std::to_string(getpid()));
  fs::remove_all(base);

  // The unkilled run: every state a whole number of prizes leaves.
  std::vector<std::string> states;
  auto t0 = std::chrono::steady_clock::now();
  {
    fs::create_directories(base / "reference");
    auto e = MakeEngine(base / "reference");
    states.push_back(Snapshot(*e));
    PlayWeek(*e, [&] { states.push_back(Snapshot(*e)); });
  }
  double weekMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::set<std::string> whole(states.begin(), states.end());

  std::mt19937 rng(20261225);
  std::uniform_real_distribution<double> killAt(0, weekMs * 1.1);
  int torn = 0, finished = 0, recoveredFromCopy = 0;
  std::vector<int> reached(states.size(), 0);
  for (int r = 0; r < rounds; ++r) {
    fs::path dir = base / ("round" + std::to_string(r));
    fs::create_directories(dir);
    pid_t pid = fork();
    if (pid == 0) {
      auto e = MakeEngine(dir);
      PlayWeek(*e, [] {});
      e.reset();
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(killAt(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFSIGNALED(status)) ++finished;
    bool pending = false;
    std::string got = Recover(dir, &pending);
    recoveredFromCopy += pending;
    auto it = std::find(states.begin(), states.end(), got);
    if (it == states.end()) {
      ++torn;
      std::fprintf(stderr, "round %d: a state no whole number of prizes leaves:\n  %s\n", r, got.c_str());
    } else {
      reached[std::size_t(it - states.begin())]++;
    }
    fs::remove_all(dir);
  }
  fs::remove_all(base);
  int distinct = 0;
  for (int n : reached) distinct += n > 0;
  std::printf(
      "reward kill test: %d rounds, %d killed mid-week, %d ran to the end; a week of 13 prizes and 7 menus "
      "takes %.0f "
      "ms\n",
      rounds, rounds - finished, finished, weekMs);
  std::printf(
      "recovered states: %d of the %zu whole-prize states seen; %d finished from the store's copy; "
      "torn or double-paid: %d\n",
      distinct, states.size(), recoveredFromCopy, torn);
  return torn == 0 ? 0 : 1;
}
