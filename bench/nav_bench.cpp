// Navigation: baking a gameplay-sized terrain, loading it from the cache, and moving a crowd.
// Targets: bake under 300 ms (or a cache load under 30 ms); 30 agents under 100 us a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/storage/files.h"

namespace {

using eng::Vec3;

float Hills(float x, float z) {
  return 2.5f * std::sin(x / 23.0f) * std::cos(z / 17.0f) + 1.5f * std::sin((x + z) / 9.0f);
}

// 200 x 200 m of rolling terrain (2 m samples, about +-4 m) with 200 boxes: rocks, trees,
// huts, fallen logs.
eng::NavMeshSource GameplayTerrain() {
  const int n = 101;
  const float cell = 2.0f;
  const Vec3 origin(-100, 0, -100);
  std::vector<float> h(std::size_t(n * n));
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) h[std::size_t(z * n + x)] = Hills(origin.x + x * cell, origin.z + z * cell);
  eng::NavMeshSource src;
  src.AddHeightfield(h, n, n, cell, origin);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-95, 95), size(0.8f, 6.0f), yaw(0, 360);
  for (int i = 0; i < 200; ++i) {
    float x = pos(rng), z = pos(rng);
    Vec3 s(size(rng), size(rng) * 0.8f + 0.5f, size(rng));
    src.AddObstacle({x, Hills(x, z) + s.y * 0.5f - 0.3f, z}, eng::Euler(0, yaw(rng), 0), s);
  }
  return src;
}

void BM_BakeGameplayTerrain(benchmark::State& state) {
  eng::Engine engine;
  auto& nav = engine.Service<eng::NavMeshSystem>();
  const eng::NavMeshSource src = GameplayTerrain();
  eng::NavBakeSettings s;
  s.threads = int(state.range(0));
  eng::NavBakeReport r;
  for (auto _ : state) {
    r = nav.Bake(src, s);
    if (!r.ok) state.SkipWithError(r.error.c_str());
  }
  state.counters["ms"] = r.milliseconds;
  state.counters["polys"] = r.polygons;
  state.counters["tiles"] = r.tiles;
  state.counters["KB"] = double(r.bytes) / 1024.0;
  state.counters["tris"] = src.triangleCount();
}
BENCHMARK(BM_BakeGameplayTerrain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->ArgName("threads");

void BM_LoadFromCache(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / "primeval_nav_bench";
  fs::remove_all(dir);
  eng::SetDataFolder(dir);
  eng::Engine engine;
  auto& nav = engine.Service<eng::NavMeshSystem>();
  const eng::NavMeshSource src = GameplayTerrain();
  eng::NavBakeSettings s;
  s.useCache = true;
  nav.Bake(src, s);  // fills the cache
  eng::NavBakeReport r;
  for (auto _ : state) {
    r = nav.Bake(src, s);
    if (!r.fromCache) state.SkipWithError("cache missed");
  }
  state.counters["ms"] = r.milliseconds;
  fs::remove_all(dir);
}
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);

// 30 agents walking between random points; a new destination on arrival. range(0) = 1:
// every agent chases a moving target and sets its destination every frame.
void BM_Crowd30Agents(benchmark::State& state) {
  eng::Engine engine;
  auto& nav = engine.Service<eng::NavMeshSystem>();
  nav.Bake(GameplayTerrain());
  const bool chase = state.range(0) == 1;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-80, 80);
  std::vector<eng::NavMeshAgent*> agents;
  for (int i = 0; i < 30; ++i) {
    eng::GameObject* o = engine.CreateObject("Dino");
    o->transform().SetPosition({pos(rng), 0, pos(rng)});
    auto* a = o->AddComponent<eng::NavMeshAgent>();
    a->speed = 4;
    a->SetDestination({pos(rng), 0, pos(rng)});
    agents.push_back(a);
  }
  const double dt = 1.0 / 60;
  for (int i = 0; i < 30; ++i) nav.Advance(dt);  // paths planned, everyone walking
  double t = 0;
  long retargets = 0;
  for (auto _ : state) {
    t += dt;
    if (chase) {
      // The player strolls in a circle; every creature heads for him each frame.
      Vec3 player(30 * std::cos(t * 0.2), 0, 30 * std::sin(t * 0.2));
      for (auto* a : agents) a->SetDestination(player);
    } else {
      for (auto* a : agents)
        if (glm::distance(a->transform().position(), a->destination()) < 1.5f) {
          a->SetDestination({pos(rng), 0, pos(rng)});
          ++retargets;
        }
    }
    nav.Advance(dt);
  }
  state.counters["moving"] = nav.activeAgentCount();
  state.counters["retargets"] = double(retargets);
}
BENCHMARK(BM_Crowd30Agents)->Arg(0)->Arg(1)->ArgName("chase")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
