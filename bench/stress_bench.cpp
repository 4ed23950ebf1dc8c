// The stress hunt: a bigger hunt than any authored level, on the day jungle's 320 m terrain with
// its navigation mesh. 100 walking creatures (capsule hit zones and navigation agents): 70 walk
// their own four-point routes, 30 chase the player, who strolls in a circle. 10 flyers circle
// on path tweens with box hit zones, the jeep (a box on a navigation agent) drives a loop round
// the clearing, and every frame the gun casts its ray from the player's eye and a line-of-sight
// ray goes from the eye to each creature. One iteration is one 60 Hz frame of the engine.
// Target: under 0.5 ms per simulated frame on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "platform/animation/tween_path.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "scenes/environment.h"

namespace {

using eng::Vec3;

struct Walker {
  eng::NavMeshAgent* agent = nullptr;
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

struct StressScene {
  eng::Engine engine;
  const environment::Settings& env = *environment::Of("jungle day");
  std::vector<Walker> walkers;
  std::vector<eng::GameObject*> targets;  // every creature, for the sight rays
  eng::NavMeshAgent* jeep = nullptr;
  std::vector<Vec3> jeepRoute;
  std::size_t jeepNext = 0;
  double t = 0;
  long rays = 0, hits = 0;
  bool castRays = true;

  Vec3 Ground(float x, float z) const { return {x, environment::GroundHeight(env, x, z), z}; }

  StressScene() {
    const float half = environment::kTerrainSize * 0.5f;
    const int res = environment::kTerrainResolution;
    std::vector<float> heights = environment::HeightGrid(env);
    auto* terrain = engine.CreateObject("Terrain");
    terrain->transform().SetPosition({-half, 0, -half});
    terrain->AddComponent<eng::TerrainCollider>()->SetHeights(res, res, environment::kCell, heights);
    eng::NavMeshSource source;
    source.AddHeightfield(heights, res, res, environment::kCell, {-half, 0, -half});
    eng::NavBakeSettings nav;
    nav.cellSize = 0.5f;
    nav.cellHeight = 0.25f;
    nav.tileSize = 64;
    engine.Service<eng::NavMeshSystem>().Bake(source, nav);

    std::mt19937 rng(17);
    std::uniform_real_distribution<float> pos(-110, 110), step(-25, 25);
    for (int i = 0; i < 100; ++i) {
      Walker w;
      w.chaser = i < 30;
      Vec3 start = Ground(pos(rng), pos(rng));
      for (int k = 0; k < 4; ++k) w.route.push_back(Ground(start.x + step(rng), start.z + step(rng)));
      auto* o = engine.CreateObject("Creature_" + std::to_string(i));
      o->tag = "Carnivorous";
      o->transform().SetPosition(start);
      auto* body = o->AddComponent<eng::CapsuleCollider>();
      body->radius = 0.7f;
      body->height = 2.5f;
      body->center = {0, 1.25f, 0};
      w.agent = o->AddComponent<eng::NavMeshAgent>();
      w.agent->speed = w.chaser ? 5.5f : 2.5f;
      w.agent->radius = 0.7f;
      walkers.push_back(std::move(w));
      targets.push_back(o);
    }
    for (int i = 0; i < 10; ++i) {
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
      path->speed = 12;
      path->orientToPath = true;
      path->loops = -1;
      o->AddComponent<eng::BoxCollider>()->size = {3, 1, 2};
      targets.push_back(o);
    }
    auto* car = engine.CreateObject("Jeep");
    car->tag = "Jeep";
    car->transform().SetPosition(Ground(0, -60));
    car->AddComponent<eng::BoxCollider>()->size = {2, 1.6f, 4.2f};
    jeep = car->AddComponent<eng::NavMeshAgent>();
    jeep->speed = 8;
    jeep->radius = 1.2f;
    for (int k = 0; k < 6; ++k) {
      float a = float(k) * 1.0472f;
      jeepRoute.push_back(Ground(60 * std::sin(a), -60 * std::cos(a)));
    }
    engine.Frame(1.0 / 60);  // everything starts
    for (auto& w : walkers) w.agent->SetDestination(w.route[0]);
    jeep->SetDestination(jeepRoute[0]);
    engine.CreateObject("HuntDirector")->AddComponent<HuntDirector>()->scene = this;
  }

  void Frame() { engine.Frame(1.0 / 60); }

  void Update() {
    const double dt = 1.0 / 60;
    t += dt;
    Vec3 player = Ground(30 * float(std::cos(t * 0.2)), 30 * float(std::sin(t * 0.2)));
    for (auto& w : walkers) {
      if (w.chaser) {
        w.agent->SetDestination(player);
      } else if (glm::distance(w.agent->transform().position(), w.route[w.next]) < 2) {
        w.next = (w.next + 1) % w.route.size();
        w.agent->SetDestination(w.route[w.next]);
      }
    }
    if (glm::distance(jeep->transform().position(), jeepRoute[jeepNext]) < 3) {
      jeepNext = (jeepNext + 1) % jeepRoute.size();
      jeep->SetDestination(jeepRoute[jeepNext]);
    }
    if (!castRays) return;
    Vec3 eye = player + Vec3(0, 1.7f, 0);
    eng::RaycastHit hit;
    Vec3 aim{std::cos(float(t)), -0.05f, std::sin(float(t))};
    hits += eng::Physics::Raycast(eye, aim, hit, 250);
    ++rays;
    for (eng::GameObject* o : targets) {
      Vec3 d = o->transform().position() + Vec3(0, 1.2f, 0) - eye;
      float len = glm::length(d);
      if (len < 1e-3f) continue;
      hits += eng::Physics::Raycast(eye, d / len, hit, len);
      ++rays;
    }
  }
};

void HuntDirector::OnUpdate() { scene->Update(); }

// range(0) = 0 leaves the ray casts out, to show their share.
void BM_StressHunt(benchmark::State& state) {
  StressScene scene;
  scene.castRays = state.range(0) == 1;
  for (int i = 0; i < 120; ++i) scene.Frame();  // paths planned, chasers bunched round the player
  double worst = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    scene.Frame();
    worst = std::max(
        worst, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["creatures"] = double(scene.targets.size());
  state.counters["moving"] = double(scene.engine.Service<eng::NavMeshSystem>().activeAgentCount());
  state.counters["raysPerFrame"] = double(scene.rays) / double(state.iterations() + 120);
  state.counters["worstUs"] = worst;
}
BENCHMARK(BM_StressHunt)->Arg(1)->Arg(0)->ArgName("rays")->Unit(benchmark::kMicrosecond);

// The navigation share alone: the same crowd stepped without physics or the frame's hooks.
void BM_StressCrowdOnly(benchmark::State& state) {
  StressScene scene;
  for (int i = 0; i < 120; ++i) scene.Frame();
  auto& nav = scene.engine.Service<eng::NavMeshSystem>();
  for (auto _ : state) nav.Advance(1.0 / 60);
}
BENCHMARK(BM_StressCrowdOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
