// Rays over a hunting ground answer as they were recorded: the same collider hit (or none) at the
// same point. The ground is rebuilt from a seed, frame by frame, with the creatures moving; the
// file holds the answers of the straightforward broadphase walk, so any faster way of finding
// the nearest hit must agree with it ray for ray.
//   PRIMEVAL_RECORD_RAYS=FILE test_physics --gtest_filter='RecordedRays.*'   writes FILE afresh
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "physics_test_util.h"

namespace phys_test {
namespace {

constexpr int kFrames = 4, kCreatures = 120, kFlyers = 12, kStrayRays = 40;
constexpr int kHiddenLayer = 9;  // some creatures sit on it; every fifth ray leaves it out

// A fixed stream of numbers in 0..1, the same on every library (no std distributions).
struct Seeded {
  std::uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 24);
  }
  float In(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

float Hills(float x, float z) {
  return 3 * std::sin(x * 0.07f) * std::cos(z * 0.05f) + std::sin(x * 0.31f + z * 0.17f);
}

struct Ground : PhysicsFixture {
  std::vector<GameObject*> targets;
  Seeded rng{7};

  void Build() {
    Terrain({-80, 0, -80}, 81, 81, 2, [](float x, float z) { return Hills(x - 80, z - 80); });
    for (int i = 0; i < kCreatures; ++i) {
      GameObject* o = engine.CreateObject("Creature_" + std::to_string(i));
      o->layer = i % 7 == 0 ? kHiddenLayer : 0;
      auto* c = o->AddComponent<CapsuleCollider>();
      c->radius = 0.5f + 0.3f * rng.Next();
      c->height = 2 + rng.Next();
      c->center = {0, c->height / 2, 0};
      targets.push_back(o);
    }
    for (int i = 0; i < kFlyers; ++i) {
      GameObject* o = i % 3 ? Box("Flyer_" + std::to_string(i), {0, 0, 0}, {3, 1, 2})
                            : engine.CreateObject("Egg_" + std::to_string(i));
      if (!(i % 3)) o->AddComponent<SphereCollider>()->radius = 1.5f;
      targets.push_back(o);
    }
    GameObject* gate = Box("Gate", {5, 2, 5}, {6, 4, 6});
    gate->GetComponent<BoxCollider>()->isTrigger = true;
  }

  // Creatures walk about on the hills, flyers drift above them.
  void Scatter() {
    for (GameObject* o : targets) {
      float x = rng.In(-70, 70), z = rng.In(-70, 70);
      bool flies = o->name.rfind("Creature_", 0) != 0;
      o->transform().SetPosition({x, Hills(x, z) + (flies ? rng.In(8, 30) : 0), z});
      o->transform().SetRotation(glm::angleAxis(rng.In(0, 6.28f), Vec3(0, 1, 0)));
    }
    Frames(1);
  }

  // One line per ray: frame, ray, then "-" or the collider's name, the point and the distance.
  std::string Answer(int frame, int ray, const Vec3& from, const Vec3& dir, float len, int mask,
                     bool triggers) {
    RaycastHit hit;
    std::ostringstream line;
    line << frame << ' ' << ray << ' ';
    if (!world().Raycast(from, dir, hit, len, mask, triggers)) return line.str() + "-";
    char buf[96];
    std::snprintf(buf, sizeof buf, " %.4f %.4f %.4f %.4f", hit.point.x, hit.point.y, hit.point.z,
                  hit.distance);
    return line.str() + hit.collider->gameObject()->name + buf;
  }

  std::vector<std::string> Record() {
    Build();
    std::vector<std::string> lines;
    for (int f = 0; f < kFrames; ++f) {
      Scatter();
      float a = rng.In(0, 6.28f);
      Vec3 eye{30 * std::cos(a), 0, 30 * std::sin(a)};
      eye.y = Hills(eye.x, eye.z) + 1.7f;
      int ray = 0;
      for (GameObject* o : targets) {
        Vec3 d = o->transform().position() + Vec3(0, 1.2f, 0) - eye;
        int mask = ray % 5 == 4 ? ~(1 << kHiddenLayer) : -1;
        lines.push_back(Answer(f, ray, eye, d, glm::length(d), mask, ray % 11 == 0));
        ++ray;
      }
      for (int i = 0; i < kStrayRays; ++i, ++ray) {
        Vec3 d{rng.In(-1, 1), rng.In(-0.4f, 0.3f), rng.In(-1, 1)};
        lines.push_back(Answer(f, ray, eye, d, i % 4 ? 250.0f : kInfinity, -1, i % 6 == 0));
      }
    }
    return lines;
  }
};

using RecordedRays = Ground;

std::vector<std::string> Fields(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST_F(RecordedRays, NearestHitsMatchTheRecordedFrames) {
  std::vector<std::string> now = Record();
  if (const char* out = std::getenv("PRIMEVAL_RECORD_RAYS")) {
    std::ofstream f(out);
    for (auto& l : now) f << l << '\n';
    GTEST_SKIP() << "recorded " << now.size() << " rays into " << out;
  }
  std::ifstream f(std::string(PRIMEVAL_SOURCE_DIR) + "/tests/platform/physics/data/recorded_rays.txt");
  ASSERT_TRUE(f) << "the recorded rays are missing";
  std::vector<std::string> then;
  for (std::string l; std::getline(f, l);) then.push_back(l);
  ASSERT_EQ(now.size(), then.size());
  int hits = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    auto a = Fields(now[i]), b = Fields(then[i]);
    ASSERT_EQ(a.size(), b.size()) << "now: " << now[i] << "\nrecorded: " << then[i];
    ASSERT_EQ(a[2], b[2]) << "now: " << now[i] << "\nrecorded: " << then[i];
    for (std::size_t k = 3; k < a.size(); ++k)
      EXPECT_NEAR(std::stof(a[k]), std::stof(b[k]), 2e-3f) << "now: " << now[i] << "\nrecorded: " << then[i];
    hits += a.size() > 3;
  }
  // The frames are worth comparing only if they hold both answers in plenty.
  EXPECT_GT(hits, int(now.size()) / 4);
  EXPECT_LT(hits, int(now.size()) * 15 / 16);
}

}  // namespace
}  // namespace phys_test
