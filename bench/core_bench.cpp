// Per-frame cost of the engine loop: 1,000 objects with one per-frame component each and
// 100 running timed routines.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

namespace {

// Work for the frame loop to measure: each Ticker costs one OnUpdate per frame, while a single
// Waiter owns all the timed routines.
class Ticker : public eng::Component {
  ENG_COMPONENT(Ticker)
 public:
  float angle = 0;
  void OnUpdate() override { angle += float(eng::Time().deltaTime); }
};

class Waiter : public eng::Component {
  ENG_COMPONENT(Waiter)
 public:
  long wakes = 0;
  eng::Routine Loop(double period) {
    // The loop has no exit, so the number of running routines holds steady while frames are timed.
    for (;;) {
      co_await eng::WaitSeconds(period);
      ++wakes;
    }
  }
};

void BM_Frame(benchmark::State& state) {
  eng::Log::SetEcho(false, false);
  eng::Engine engine;
  const int objects = int(state.range(0));
  const int routines = int(state.range(1));
  for (int i = 0; i < objects; ++i) engine.CreateObject("obj")->AddComponent<Ticker>();
  auto* w = engine.CreateObject("waiter")->AddComponent<Waiter>();
  // Periods step from 0.05 s to 0.149 s for 100 routines, which spreads the wakes over different
  // frames.
  for (int i = 0; i < routines; ++i) w->StartRoutine(w->Loop(0.05 + 0.001 * i));
  // Keeps first-frame work out of the timing.
  engine.Frame(1.0 / 60);
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["objects"] = objects;
  state.counters["routines"] = double(engine.RunningRoutineCount());
}
BENCHMARK(BM_Frame)->Args({1000, 100})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
