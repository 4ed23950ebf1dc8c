// The stress hunt: a bigger hunt than any authored level, on the day jungle's 320 m terrain with
// its navigation mesh. 100 walking creatures (capsule hit zones and navigation agents): 70 walk
// their own four-point routes, 30 chase the player, who strolls in a circle. 10 flyers circle
// on path tweens with box hit zones, the jeep (a box on a navigation agent) drives a loop round
// the clearing, and every frame the gun casts its ray from the player's eye and a line-of-sight
// ray goes from the eye to each creature. One iteration is one 60 Hz frame of the engine.
// Target: under 0.5 ms per simulated frame on one core.
//
// BM_StressSeries grows the hunt on the same ground: N walkers (a third of them chasing) and N/10
// flyers for N = 50..800, with and without the sight rays (rays:R casts the gun's ray and R-1
// sight rays a frame). `stress_bench --creatures=N [--rays=R]` times one such point alone;
// scripts/perf-report draws the series. Targets on one core: doubling the creatures costs at
// most 2.2 times as much, 100 creatures with rays stay under 0.25 ms, 800 under 4 ms.
//
// `stress_bench --export-peer DIR` writes the scene as built (terrain heights, the baked
// navigation polygons, routes, flight paths, the jeep's loop, the player's circle) to
// DIR/stress_scene.json for the Godot version in bench/peer (scripts/bench-peer runs both).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string_view>
#include <vector>

#include "platform/animation/tween_path.h"
#include "platform/content/asset_json.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/storage/files.h"
#include "scenes/environment.h"

namespace {

using eng::Vec3;

// The scene's numbers, shared with the export for the Godot peer.
constexpr double kStep = 1.0 / 60;
constexpr int kWarmUpFrames = 120;
constexpr float kCreatureRadius = 0.7f, kCreatureHeight = 2.5f;
constexpr float kChaserSpeed = 5.5f, kWalkerSpeed = 2.5f, kFlyerSpeed = 12, kJeepSpeed = 8;
constexpr float kWalkerArrival = 2, kJeepArrival = 3;  // close enough to head for the next point
const Vec3 kFlyerBox{3, 1, 2}, kJeepBox{2, 1.6f, 4.2f};
constexpr float kPlayerCircle = 30, kPlayerRate = 0.2f;  // metres, radians per second
constexpr float kEyeHeight = 1.7f, kSightHeight = 1.2f, kAimDip = -0.05f, kGunRange = 250;

struct Walker {
  eng::NavMeshAgent* agent = nullptr;
  Vec3 start{0};
  std::vector<Vec3> route;
  std::size_t next = 0;
  bool chaser = false;
};

struct StressScene;

// The frame's game logic runs in a component's per-frame hook, as the creatures' and the gun's
// does in the game (queries inside the frame share one physics sync).
class HuntDirector : public eng::Component {
  ENG_COMPONENT(HuntDirector)
 public:
  StressScene* scene = nullptr;
  void OnUpdate() override;
};

// How big a hunt: the peer's scene is the default.
struct StressSize {
  int walkers = 100, chasers = 30, flyers = 10;
  int rays = -1;  // a frame's rays, the gun's first; -1: one for every creature
  static StressSize Grown(int creatures, int rays) {
    return {creatures, creatures / 3, creatures / 10, rays};
  }
  int creatures() const { return walkers + flyers; }
};

struct StressScene {
  eng::Engine engine;
  StressSize size;
  const environment::Settings& env = *environment::Of("jungle day");
  std::vector<Walker> walkers;
  std::vector<eng::GameObject*> targets;  // every creature, for the sight rays
  std::vector<eng::PathTween*> flyers;
  std::vector<float> heights;
  eng::NavMeshAgent* jeep = nullptr;
  std::vector<Vec3> jeepRoute;
  std::size_t jeepNext = 0;
  double t = 0;
  long rays = 0, hits = 0;
  bool castRays = true;

  Vec3 Ground(float x, float z) const { return {x, environment::GroundHeight(env, x, z), z}; }

  explicit StressScene(StressSize sz = {}) : size(sz) {
    const float half = environment::kTerrainSize * 0.5f;
    const int res = environment::kTerrainResolution;
    heights = environment::HeightGrid(env);
    auto* terrain = engine.CreateObject("Terrain");
    terrain->transform().SetPosition({-half, 0, -half});
    terrain->AddComponent<eng::TerrainCollider>()->SetHeights(res, res, environment::kCell, heights);
    // The hunts' own navigation mesh, baked afresh, with room for every walker and the jeep.
    engine.Service<eng::NavMeshSystem>().maxAgents = std::max(128, size.walkers + 1);
    engine.Service<eng::NavMeshSystem>().Bake(environment::GroundNavSource(heights),
                                              environment::GroundNavSettings());

    std::mt19937 rng(17);
    std::uniform_real_distribution<float> pos(-110, 110), step(-25, 25);
    for (int i = 0; i < size.walkers; ++i) {
      Walker w;
      w.chaser = i < size.chasers;
      w.start = Ground(pos(rng), pos(rng));
      for (int k = 0; k < 4; ++k) w.route.push_back(Ground(w.start.x + step(rng), w.start.z + step(rng)));
      auto* o = engine.CreateObject("Creature_" + std::to_string(i));
      o->tag = "Carnivorous";
      o->transform().SetPosition(w.start);
      auto* body = o->AddComponent<eng::CapsuleCollider>();
      body->radius = kCreatureRadius;
      body->height = kCreatureHeight;
      body->center = {0, kCreatureHeight / 2, 0};
      w.agent = o->AddComponent<eng::NavMeshAgent>();
      w.agent->speed = w.chaser ? kChaserSpeed : kWalkerSpeed;
      w.agent->radius = kCreatureRadius;
      walkers.push_back(std::move(w));
      targets.push_back(o);
    }
    for (int i = 0; i < size.flyers; ++i) {
      auto* o = engine.CreateObject("Flyer_" + std::to_string(i));
      o->tag = "Pteranodon";
      auto* path = o->AddComponent<eng::PathTween>();
      float r = 40 + 8.0f * float(i), y = 25 + 2.0f * float(i);
      for (int k = 0; k < 8; ++k) {
        float a = float(k) * 0.785398f + float(i);
        path->points.push_back({r * std::cos(a), y, r * std::sin(a)});
      }
      path->closed = true;
      path->speedBased = true;
      path->speed = kFlyerSpeed;
      path->orientToPath = true;
      path->loops = -1;
      o->AddComponent<eng::BoxCollider>()->size = kFlyerBox;
      flyers.push_back(path);
      targets.push_back(o);
    }
    auto* car = engine.CreateObject("Jeep");
    car->tag = "Jeep";
    car->transform().SetPosition(Ground(0, -60));
    car->AddComponent<eng::BoxCollider>()->size = kJeepBox;
    jeep = car->AddComponent<eng::NavMeshAgent>();
    jeep->speed = kJeepSpeed;
    jeep->radius = 1.2f;
    for (int k = 0; k < 6; ++k) {
      float a = float(k) * 1.0472f;
      jeepRoute.push_back(Ground(60 * std::sin(a), -60 * std::cos(a)));
    }
    engine.Frame(kStep);  // everything starts
    for (auto& w : walkers) w.agent->SetDestination(w.route[0]);
    jeep->SetDestination(jeepRoute[0]);
    engine.CreateObject("HuntDirector")->AddComponent<HuntDirector>()->scene = this;
  }

  // The player's feet at scene time t: a 30 m circle round the clearing.
  Vec3 Player(double time) const {
    return Ground(kPlayerCircle * float(std::cos(time * kPlayerRate)),
                  kPlayerCircle * float(std::sin(time * kPlayerRate)));
  }

  // Everything the Godot peer (bench/peer) needs to build this scene as it stands after set-up.
  asset_json::Json Export();

  void Frame() { engine.Frame(kStep); }

  void Update() {
    t += kStep;
    Vec3 player = Player(t);
    for (auto& w : walkers) {
      if (w.chaser) {
        w.agent->SetDestination(player);
      } else if (glm::distance(w.agent->transform().position(), w.route[w.next]) < kWalkerArrival) {
        w.next = (w.next + 1) % w.route.size();
        w.agent->SetDestination(w.route[w.next]);
      }
    }
    if (glm::distance(jeep->transform().position(), jeepRoute[jeepNext]) < kJeepArrival) {
      jeepNext = (jeepNext + 1) % jeepRoute.size();
      jeep->SetDestination(jeepRoute[jeepNext]);
    }
    if (!castRays || size.rays == 0) return;
    Vec3 eye = player + Vec3(0, kEyeHeight, 0);
    eng::RaycastHit hit;
    Vec3 aim{std::cos(float(t)), kAimDip, std::sin(float(t))};
    hits += eng::Physics::Raycast(eye, aim, hit, kGunRange);
    ++rays;
    const std::size_t sight = size.rays < 0 ? targets.size() : std::size_t(size.rays - 1);
    for (std::size_t i = 0; i < sight && i < targets.size(); ++i) {
      eng::GameObject* o = targets[i];
      Vec3 d = o->transform().position() + Vec3(0, kSightHeight, 0) - eye;
      float len = glm::length(d);
      if (len < 1e-3f) continue;
      hits += eng::Physics::Raycast(eye, d / len, hit, len);
      ++rays;
    }
  }
};

void HuntDirector::OnUpdate() { scene->Update(); }

using asset_json::Json;

Json Num(float v) { return asset_json::ShortFloat(v); }
Json Point(const Vec3& p) { return Json::array({Num(p.x), Num(p.y), Num(p.z)}); }
Json Points(const std::vector<Vec3>& ps) {
  Json out = Json::array();
  for (const Vec3& p : ps) out.push_back(Point(p));
  return out;
}

Json StressScene::Export() {
  Json j;
  j["step"] = kStep;
  j["warmUpFrames"] = kWarmUpFrames;
  const float half = environment::kTerrainSize * 0.5f;
  Json h = Json::array();
  for (float v : heights) h.push_back(Num(v));
  j["terrain"] = {{"resolution", environment::kTerrainResolution},
                  {"cell", Num(environment::kCell)},
                  {"origin", Point({-half, 0, -half})},
                  {"heights", std::move(h)}};  // row by row, index z * resolution + x
  eng::NavPolygons mesh = engine.Service<eng::NavMeshSystem>().Polygons();  // wound as Recast does
  j["navmesh"] = {{"vertices", Points(mesh.vertices)}, {"polygons", mesh.polygons}};
  Json walkerList = Json::array();
  for (const Walker& w : walkers)
    walkerList.push_back({{"start", Point(w.start)},
                          {"route", Points(w.route)},
                          {"chaser", w.chaser},
                          {"speed", Num(w.agent->speed)}});
  j["creatures"] = {{"radius", Num(kCreatureRadius)},
                    {"height", Num(kCreatureHeight)},
                    {"arrival", Num(kWalkerArrival)},
                    {"walkers", std::move(walkerList)}};
  Json flyerList = Json::array();
  for (eng::PathTween* f : flyers)
    flyerList.push_back({{"points", Points(f->points)}, {"closed", f->closed}, {"speed", Num(f->speed)}});
  j["flyers"] = {{"box", Point(kFlyerBox)}, {"paths", std::move(flyerList)}};
  j["jeep"] = {{"start", Point(jeep->transform().position())},
               {"route", Points(jeepRoute)},
               {"speed", Num(jeep->speed)},
               {"arrival", Num(kJeepArrival)},
               {"box", Point(kJeepBox)}};
  // A few of our paths, so the peer can check its mesh links up the same way.
  auto& nav = engine.Service<eng::NavMeshSystem>();
  Json checks = Json::array();
  for (std::size_t i = 0; i < walkers.size(); i += 10) {
    eng::NavPath path;
    const Vec3 to = jeepRoute[i % jeepRoute.size()];
    if (nav.CalculatePath(walkers[i].start, to, path) && path.status == eng::NavPathStatus::Complete)
      checks.push_back(
          {{"from", Point(walkers[i].start)}, {"to", Point(to)}, {"length", Num(path.Length())}});
  }
  j["pathChecks"] = std::move(checks);
  j["player"] = {{"circle", Num(kPlayerCircle)}, {"rate", Num(kPlayerRate)}, {"eyeHeight", Num(kEyeHeight)}};
  j["rays"] = {{"gunRange", Num(kGunRange)}, {"aimDip", Num(kAimDip)}, {"sightHeight", Num(kSightHeight)}};
  return j;
}

// Writes DIR/stress_scene.json for bench/peer; 0 on success.
int ExportPeer(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "stress_bench: cannot make " << dir << ": " << ec.message() << "\n";
    return 1;
  }
  StressScene scene;
  if (!scene.engine.Service<eng::NavMeshSystem>().hasMesh()) {
    std::cerr << "stress_bench: the navigation mesh did not bake\n";
    return 1;
  }
  const std::filesystem::path file = dir / "stress_scene.json";
  if (!eng::WriteFileAtomic(file, asset_json::Dump(scene.Export()))) {
    std::cerr << "stress_bench: cannot write " << file << "\n";
    return 1;
  }
  std::cout << file.string() << "\n";
  return 0;
}

// range(0) = 0 leaves the ray casts out, to show their share.
void BM_StressHunt(benchmark::State& state) {
  StressScene scene;
  scene.castRays = state.range(0) == 1;
  for (int i = 0; i < kWarmUpFrames; ++i) scene.Frame();  // paths planned, chasers bunched round the player
  double worst = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    scene.Frame();
    worst = std::max(
        worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["creatures"] = double(scene.targets.size());
  state.counters["moving"] = double(scene.engine.Service<eng::NavMeshSystem>().activeAgentCount());
  state.counters["raysPerFrame"] = double(scene.rays) / double(state.iterations() + kWarmUpFrames);
  state.counters["hitsPerFrame"] = double(scene.hits) / double(state.iterations() + kWarmUpFrames);
  state.counters["worstUs"] = worst;
}
BENCHMARK(BM_StressHunt)->Arg(1)->Arg(0)->ArgName("rays")->Unit(benchmark::kMicrosecond);

// One frame's cost at a given size; the counters say what the frame held.
void TimeFrames(benchmark::State& state, StressSize size) {
  StressScene scene(size);
  for (int i = 0; i < kWarmUpFrames; ++i) scene.Frame();
  for (auto _ : state) scene.Frame();
  state.counters["creatures"] = double(scene.targets.size());
  state.counters["chasers"] = double(size.chasers);
  state.counters["raysPerFrame"] = double(scene.rays) / double(state.iterations() + kWarmUpFrames);
  state.counters["hitsPerFrame"] = double(scene.hits) / double(state.iterations() + kWarmUpFrames);
}

// range(0) creatures, range(1) 1 for every creature's sight ray, 0 for none.
void BM_StressSeries(benchmark::State& state) {
  const int n = int(state.range(0));
  TimeFrames(state, StressSize::Grown(n, state.range(1) ? -1 : 0));
}
BENCHMARK(BM_StressSeries)
    ->ArgsProduct({{50, 100, 200, 400, 800}, {1, 0}})
    ->ArgNames({"creatures", "rays"})
    ->Unit(benchmark::kMicrosecond);

// The navigation share alone: the same crowd stepped without physics or the frame's hooks.
void BM_StressCrowdOnly(benchmark::State& state) {
  StressScene scene;
  for (int i = 0; i < kWarmUpFrames; ++i) scene.Frame();
  auto& nav = scene.engine.Service<eng::NavMeshSystem>();
  for (auto _ : state) nav.Advance(kStep);
}
BENCHMARK(BM_StressCrowdOnly)->Unit(benchmark::kMicrosecond);

// Its own function, so that callgrind can count these frames alone:
//   valgrind --tool=callgrind --toggle-collect='*TimedFrames*' stress_bench --creatures=N --frames=K
[[gnu::noinline]] void TimedFrames(StressScene& scene, int frames) {
  for (int i = 0; i < frames; ++i) scene.Frame();
}

int FixedFrames(StressSize size, int frames) {
  StressScene scene(size);
  for (int i = 0; i < kWarmUpFrames; ++i) scene.Frame();
  auto t0 = std::chrono::steady_clock::now();
  TimedFrames(scene, frames);
  double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  std::cout << size.walkers << " creatures, " << double(scene.rays) / (frames + kWarmUpFrames)
            << " rays a frame: " << us / frames << " us a frame over " << frames << " frames\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Our own flag goes first, before the benchmark library sees (and rejects) it.
  if (argc >= 2 && std::string_view(argv[1]) == "--export-peer") {
    if (argc != 3) {
      std::cerr << "usage: stress_bench --export-peer DIR\n";
      return 2;
    }
    return ExportPeer(argv[2]);
  }
  // --creatures=N [--rays=R]: one point of the series, timed alone.
  // --frames=K: exactly K frames after the warm-up, outside the benchmark library, so that
  // instruction counters (callgrind, perf stat) can compare runs.
  int creatures = 0, rayCount = -1, frames = 0;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    std::string_view a(argv[i]);
    if (a.starts_with("--creatures="))
      creatures = std::atoi(argv[i] + 12);
    else if (a.starts_with("--rays="))
      rayCount = std::atoi(argv[i] + 7);
    else if (a.starts_with("--frames="))
      frames = std::atoi(argv[i] + 9);
    else
      rest.push_back(argv[i]);
  }
  if (creatures > 0 && frames > 0) return FixedFrames(StressSize::Grown(creatures, rayCount), frames);
  if (creatures > 0) {
    StressSize size = StressSize::Grown(creatures, rayCount);
    benchmark::RegisterBenchmark(("BM_Stress/creatures:" + std::to_string(creatures) +
                                  "/rays:" + std::to_string(rayCount < 0 ? size.creatures() + 1 : rayCount))
                                     .c_str(),
                                 [size](benchmark::State& st) { TimeFrames(st, size); })
        ->Unit(benchmark::kMicrosecond);
    rest.push_back(const_cast<char*>("--benchmark_filter=^BM_Stress/"));
  }
  argc = int(rest.size());
  argv = rest.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
