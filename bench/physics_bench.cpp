// Ray casts against a gameplay-sized scene: a 200 x 200 m terrain, 200 props and 30 creatures
// with two hit zones each; with and without the terrain in the mask, with and without the
// per-query transform check. Also the cost of one physics step and of a walking move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace {

using namespace eng;

constexpr int kTerrainLayer = 8;
constexpr int kCreatureLayer = 9;

struct Scene {
  Engine engine;
  std::vector<Vec3> origins, dirs;
  std::vector<GameObject*> creatures;
  CharacterController* walker = nullptr;
  TerrainCollider* terrain = nullptr;

  Scene() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1, 1);
    // 129 x 129 samples over 200 m, hills of a few metres.
    GameObject* t = engine.CreateObject("Terrain");
    t->layer = kTerrainLayer;
    t->transform().SetPosition({-100, 0, -100});
    terrain = t->AddComponent<TerrainCollider>();
    const int n = 129;
    const float cell = 200.0f / (n - 1);
    std::vector<float> h(n * n);
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x)
        h[z * n + x] =
            3 * std::sin(x * cell * 0.04f) * std::cos(z * cell * 0.03f) + 1.5f * std::sin(z * cell * 0.11f);
    terrain->SetHeights(n, n, cell, std::move(h));

    // Props: rocks (boxes), trees (capsules) and a few meshes.
    for (int i = 0; i < 200; ++i) {
      Vec3 p(u(rng) * 95, 0, u(rng) * 95);
      GameObject* o = engine.CreateObject("Prop");
      o->transform().SetPosition({p.x, terrain->SampleHeight(p), p.z});
      o->transform().SetEulerAngles({0, u(rng) * 180, 0});
      if (i % 3 == 0) {
        auto* c = o->AddComponent<CapsuleCollider>();
        c->radius = 0.4f;
        c->height = 8;
        c->center = {0, 4, 0};
      } else if (i % 10 == 1) {
        auto* m = o->AddComponent<MeshCollider>();
        m->SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {0, 3, 0}},
                   {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0});
      } else {
        auto* b = o->AddComponent<BoxCollider>();
        b->size = {1 + 2 * std::fabs(u(rng)), 1 + std::fabs(u(rng)), 1 + 2 * std::fabs(u(rng))};
        b->center = {0, b->size.y * 0.5f, 0};
      }
    }
    // Creatures: a root with a body and a head hit zone.
    for (int i = 0; i < 30; ++i) {
      Vec3 p(u(rng) * 60, 0, u(rng) * 60);
      p.y = terrain->SampleHeight(p);
      GameObject* root = engine.CreateObject("Creature");
      root->transform().SetPosition(p);
      GameObject* body = engine.CreateObject("Body", root);
      body->layer = kCreatureLayer;
      body->transform().localPosition = {0, 1.5f, 0};
      body->AddComponent<BoxCollider>()->size = {1.2f, 1.5f, 3};
      GameObject* head = engine.CreateObject("Head", root);
      head->layer = kCreatureLayer;
      head->transform().localPosition = {0, 2.6f, 1.8f};
      head->AddComponent<SphereCollider>()->radius = 0.5f;
      creatures.push_back(root);
    }
    GameObject* player = engine.CreateObject("Player");
    player->transform().SetPosition({0, terrain->SampleHeight({0, 0, 0}) + 0.2f, 0});
    walker = player->AddComponent<CharacterController>();
    walker->center = {0, 1, 0};

    // Shots from eye height in random directions, slightly downward on average.
    for (int i = 0; i < 4096; ++i) {
      Vec3 o(u(rng) * 80, 0, u(rng) * 80);
      o.y = terrain->SampleHeight(o) + 1.7f;
      origins.push_back(o);
      dirs.push_back(glm::normalize(Vec3(u(rng), u(rng) * 0.25f - 0.05f, u(rng))));
    }
    Physics::SyncTransforms();
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

// range(0): 0 every layer, 1 without the terrain. range(1): the SyncMode.
void BM_Raycast(benchmark::State& state) {
  Scene& s = TheScene();
  PhysicsWorld& w = s.engine.Service<PhysicsWorld>();
  w.syncMode = SyncMode(state.range(1));
  int mask = state.range(0) == 0 ? kAllLayers : ~(1 << kTerrainLayer);
  std::size_t i = 0, hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    hits += w.Raycast(s.origins[i], s.dirs[i], hit, 100, mask);
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
  w.syncMode = SyncMode::Auto;
}
BENCHMARK(BM_Raycast)
    ->ArgNames({"noTerrain", "sync"})
    ->Args({0, int(SyncMode::Manual)})
    ->Args({1, int(SyncMode::Manual)})
    ->Args({0, int(SyncMode::EveryQuery)})
    ->Args({1, int(SyncMode::EveryQuery)});

// A gun's shot: 100 m, creatures and scenery but not triggers.
void BM_BoxCast(benchmark::State& state) {
  Scene& s = TheScene();
  PhysicsWorld& w = s.engine.Service<PhysicsWorld>();
  w.syncMode = SyncMode::Manual;
  std::size_t i = 0;
  RaycastHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        w.BoxCast(s.origins[i], {0.5f, 0.5f, 0.5f}, s.dirs[i], hit, Quat(1, 0, 0, 0), 20));
    i = (i + 1) & 4095;
  }
  state.SetItemsProcessed(state.iterations());
  w.syncMode = SyncMode::Auto;
}
BENCHMARK(BM_BoxCast);

// One physics step with every creature moved since the last one.
void BM_Step(benchmark::State& state) {
  Scene& s = TheScene();
  PhysicsWorld& w = s.engine.Service<PhysicsWorld>();
  float t = 0;
  for (auto _ : state) {
    t += 0.02f;
    for (std::size_t k = 0; k < s.creatures.size(); ++k)
      s.creatures[k]->transform().localPosition.x += 0.05f * std::sin(t + float(k));
    w.FixedStep(0.02);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Step);

// One walking move over the terrain.
void BM_CharacterMove(benchmark::State& state) {
  Scene& s = TheScene();
  PhysicsWorld& w = s.engine.Service<PhysicsWorld>();
  w.syncMode = SyncMode::Manual;
  float t = 0;
  for (auto _ : state) {
    t += 0.01f;
    s.walker->Move(Vec3(std::cos(t), -0.05f, std::sin(t)) * 0.08f);
  }
  state.SetItemsProcessed(state.iterations());
  w.syncMode = SyncMode::Auto;
}
BENCHMARK(BM_CharacterMove);

}  // namespace

BENCHMARK_MAIN();
