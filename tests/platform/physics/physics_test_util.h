#pragma once
// Small scenes for the physics tests: boxes, terrains and frames at 60 per second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace phys_test {

using namespace eng;

// Writes every trigger event it gets as "enter:NAME" / "exit:NAME".
class TriggerLog : public Component {
  ENG_COMPONENT(TriggerLog)
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider* other) override { events.push_back("enter:" + other->gameObject()->name); }
  void OnTriggerExit(Collider* other) override { events.push_back("exit:" + other->gameObject()->name); }
};

struct PhysicsFixture : ::testing::Test {
  Engine engine;

  PhysicsWorld& world() { return engine.Service<PhysicsWorld>(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  void Seconds(double s) { Frames(int(std::lround(s * 60))); }

  GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0,
                  GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->layer = layer;
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  // A terrain with its corner at `origin`, w x l samples `cell` metres apart, height(x, z) in
  // metres above the origin for local x, z.
  TerrainCollider* Terrain(const Vec3& origin, int w, int l, float cell,
                           const std::function<float(float, float)>& h) {
    GameObject* o = engine.CreateObject("Terrain");
    o->transform().SetPosition(origin);
    auto* t = o->AddComponent<TerrainCollider>();
    std::vector<float> data(std::size_t(w) * l);
    for (int z = 0; z < l; ++z)
      for (int x = 0; x < w; ++x) data[std::size_t(z) * w + x] = h(x * cell, z * cell);
    t->SetHeights(w, l, cell, std::move(data));
    return t;
  }
};

}  // namespace phys_test
