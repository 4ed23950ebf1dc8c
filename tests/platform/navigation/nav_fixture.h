#pragma once
// A small world for navigation tests: 60 x 60 m of flat ground centred on the origin with a
// wall along the z axis (x = 0, z from -20 to 20) that a straight line from -x to +x crosses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh.h"

namespace navtest {

inline eng::NavMeshSource Ground(float size = 60, float cell = 2,
                                 std::function<float(float, float)> height = {}) {
  int n = int(size / cell) + 1;
  std::vector<float> h(std::size_t(n * n), 0.0f);
  eng::Vec3 origin(-size / 2, 0, -size / 2);
  if (height)
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x)
        h[std::size_t(z * n + x)] = height(origin.x + x * cell, origin.z + z * cell);
  eng::NavMeshSource src;
  src.AddHeightfield(h, n, n, cell, origin);
  return src;
}

inline eng::NavMeshSource GroundWithWall() {
  eng::NavMeshSource src = Ground();
  src.AddObstacle({0, 1.5f, 0}, eng::Quat(1, 0, 0, 0), {1, 3, 40});
  return src;
}

struct NavWorld : ::testing::Test {
  eng::Engine engine;
  eng::NavMeshSystem& nav = engine.Service<eng::NavMeshSystem>();

  void Bake(const eng::NavMeshSource& src) {
    eng::NavBakeReport r = nav.Bake(src);
    ASSERT_TRUE(r.ok) << r.error;
  }
  eng::NavMeshAgent* Agent(const eng::Vec3& at, const std::string& name = "Agent") {
    eng::GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(at);
    return o->AddComponent<eng::NavMeshAgent>();
  }
  // Runs 60 Hz frames until done() or `seconds` of frames have passed; true if done() held.
  bool RunUntil(double seconds, const std::function<bool()>& done) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      engine.Frame(1.0 / 60);
      if (done()) return true;
    }
    return false;
  }
  void Run(double seconds) {
    RunUntil(seconds, [] { return false; });
  }
};

inline eng::Vec3 Pos(eng::NavMeshAgent* a) { return a->transform().position(); }
inline float Flat(const eng::Vec3& a, const eng::Vec3& b) {
  return glm::distance(eng::Vec2(a.x, a.z), eng::Vec2(b.x, b.z));
}

inline bool LoggedError(const std::string& text) {
  for (const eng::LogLine& l : eng::Log::Last(0))
    if (l.level == eng::LogLevel::Error && l.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace navtest
