// Preference store costs: a busy frame's writes plus its commit, and single reads.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/prefs.h"

namespace {

namespace fs = std::filesystem;

// A store in a scratch folder on the real disk (the temp dir), removed afterwards.
struct ScratchStore {
  fs::path dir;
  eng::PrefStore store;
  ScratchStore() {
    std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    if (!store.Open(dir / "prefs.sqlite")) std::abort();
  }
  ~ScratchStore() {
    store.Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::vector<std::string> Keys(int n) {
  std::vector<std::string> keys;
  for (int i = 0; i < n; ++i) keys.push_back("LevelCompleted_" + std::to_string(i));
  return keys;
}

// One frame in which the game writes `range(0)` keys, then the end-of-frame commit.
void BM_FrameOfWritesWithCommit(benchmark::State& state) {
  ScratchStore s;
  auto keys = Keys(int(state.range(0)));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (i % 3 == 0)
        s.store.SetInt(keys[i], frame);
      else if (i % 3 == 1)
        s.store.SetFloat(keys[i], float(frame) * 0.5f);
      else
        s.store.SetString(keys[i], "value " + std::to_string(frame));
    }
    if (!s.store.Commit()) state.SkipWithError("commit failed");
  }
  state.counters["writes/frame"] = double(keys.size());
}
BENCHMARK(BM_FrameOfWritesWithCommit)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// A milestone's commit (a won level's unlock, a coin payment or a purchase: a couple of keys),
// plain (synchronous=NORMAL, safe against a killed process) and synced through to the disk
// (synchronous=FULL, safe against a power cut). range(0) = 1 for the synced one.
void BM_MilestoneCommit(benchmark::State& state) {
  ScratchStore s;
  bool synced = state.range(0) != 0;
  int coins = 0;
  for (auto _ : state) {
    coins += 640;
    s.store.SetInt("Coins", coins);
    s.store.SetInt("LevelCompletedCampaign", coins % 30 + 1);
    if (synced) s.store.SyncNextCommit();
    if (!s.store.Commit()) state.SkipWithError("commit failed");
  }
  state.SetLabel(synced ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_MilestoneCommit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Writes alone (memory and bookkeeping), committed outside the timing.
void BM_WriteNoCommit(benchmark::State& state) {
  ScratchStore s;
  auto keys = Keys(100);
  int v = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    s.store.SetInt(keys[i], ++v);
    if (++i == keys.size()) {
      i = 0;
      state.PauseTiming();
      s.store.Commit();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_WriteNoCommit);

void BM_ReadInt(benchmark::State& state) {
  ScratchStore s;
  auto keys = Keys(200);
  for (int i = 0; i < 200; ++i) s.store.SetInt(keys[i], i);
  s.store.Commit();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.store.GetInt(keys[i], -1));
    if (++i == keys.size()) i = 0;
  }
}
BENCHMARK(BM_ReadInt);

void BM_ReadString(benchmark::State& state) {
  ScratchStore s;
  s.store.SetString("Load_Scene", "Jungle 3");
  s.store.Commit();
  for (auto _ : state) benchmark::DoNotOptimize(s.store.GetString("Load_Scene"));
}
BENCHMARK(BM_ReadString);

void BM_ReadMissing(benchmark::State& state) {
  ScratchStore s;
  for (auto _ : state) benchmark::DoNotOptimize(s.store.GetInt("NewModeAchieved_Adventure", 0));
}
BENCHMARK(BM_ReadMissing);

// Launch cost: open and load a store holding every key the game uses and then some.
void BM_OpenAndLoad(benchmark::State& state) {
  ScratchStore s;
  auto keys = Keys(int(state.range(0)));
  for (auto& k : keys) s.store.SetInt(k, 1);
  s.store.Close();
  for (auto _ : state) {
    eng::PrefStore other;
    if (!other.Open(s.dir / "prefs.sqlite")) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(other.size());
  }
}
BENCHMARK(BM_OpenAndLoad)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
