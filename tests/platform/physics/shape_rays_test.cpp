// Rays against spheres, capsules, boxes and terrains, checked against each surface's own distance
// function: a hit lies on the surface with the surface's normal and nothing of the shape comes
// before it along the ray; a miss never passes inside.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "physics_test_util.h"

namespace phys_test {
namespace {

using ShapeRayTest = PhysicsFixture;

struct ShapeCase {
  const char* name;
  std::function<Collider*(GameObject*)> add;
  // Signed distance from the surface in the object's frame, before its scale.
  std::function<float(const Vec3&)> sdf;
  Vec3 inside;  // a point inside, in the object's frame before its scale
  Vec3 scale{1, 1, 1};
};

float Segment(const Vec3& p, const Vec3& a, const Vec3& b, float r) {
  Vec3 ab = b - a;
  float t = glm::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - r;
}

float BoxSdf(const Vec3& p, const Vec3& half) {
  Vec3 q = glm::abs(p) - half;
  return glm::length(glm::max(q, Vec3(0))) + std::min(std::max({q.x, q.y, q.z}), 0.0f);
}

std::vector<ShapeCase> Cases() {
  return {
      {"sphere",
       [](GameObject* o) {
         auto* s = o->AddComponent<SphereCollider>();
         s->center = {0.3f, -0.2f, 0.1f};
         s->radius = 0.8f;
         return s;
       },
       [](const Vec3& p) { return glm::length(p - Vec3(0.3f, -0.2f, 0.1f)) - 0.8f; },
       {0.3f, -0.2f, 0.1f}},
      {"standing capsule",
       [](GameObject* o) {
         auto* c = o->AddComponent<CapsuleCollider>();
         c->radius = 0.7f;
         c->height = 2.5f;
         c->center = {0, 1.25f, 0};
         return c;
       },
       [](const Vec3& p) {
         return Segment(p, {0, 0.7f, 0}, {0, 1.8f, 0}, 0.7f);
       },
       {0, 1.25f, 0}},
      {"lying capsule",
       [](GameObject* o) {
         auto* c = o->AddComponent<CapsuleCollider>();
         c->radius = 0.4f;
         c->height = 3;
         c->direction = 2;
         return c;
       },
       [](const Vec3& p) {
         return Segment(p, {0, 0, -1.1f}, {0, 0, 1.1f}, 0.4f);
       },
       {0, 0, 1}},
      {"sideways capsule",
       [](GameObject* o) {
         auto* c = o->AddComponent<CapsuleCollider>();
         c->radius = 0.5f;
         c->height = 1.6f;
         c->direction = 0;
         return c;
       },
       [](const Vec3& p) {
         return Segment(p, {-0.3f, 0, 0}, {0.3f, 0, 0}, 0.5f);
       },
       {-0.5f, 0.1f, 0}},
      {"scaled box",
       [](GameObject* o) {
         auto* b = o->AddComponent<BoxCollider>();
         b->size = {3, 1, 2};
         b->center = {0, 0.5f, 0};
         return b;
       },
       [](const Vec3& p) {
         return BoxSdf(p - Vec3(0, 0.5f, 0), {1.5f, 0.5f, 1});
       },
       {1.2f, 0.8f, -0.5f},
       {2, 2, 2}},
  };
}

// The object's pose for the case: turned about a slanted axis, at some distance from the origin.
void Place(GameObject* o, const ShapeCase& c) {
  o->transform().SetPosition({4, 1, -3});
  o->transform().SetRotation(glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 0.5f))));
  o->transform().localScale = c.scale;
}

TEST_F(ShapeRayTest, PrimitivesAreHitOnTheirSurfaceAndNotBefore) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (const ShapeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    GameObject* o = engine.CreateObject(c.name);
    Place(o, c);
    Collider* col = c.add(o);
    Frames(1);
    const Transform& t = o->transform();
    auto local = [&](const Vec3& w) { return glm::inverse(t.rotation()) * (w - t.position()) / c.scale; };
    auto sdf = [&](const Vec3& w) { return c.sdf(local(w)) * c.scale.x; };  // uniform scales only

    int hits = 0, misses = 0, starts = 0;
    for (int i = 0; i < 600; ++i) {
      Vec3 from = t.position() + Vec3(unit(rng), unit(rng), unit(rng)) * 6.0f;
      if (i % 20 == 0) from = t.position() + t.rotation() * (c.inside * c.scale);
      Vec3 aim = t.position() + Vec3(unit(rng), unit(rng), unit(rng)) * 1.5f;
      Vec3 dir = glm::normalize(aim - from);
      float len = 12;
      RaycastHit hit;
      bool got = Physics::Raycast(from, dir, hit, len);
      if (sdf(from) < 0) {  // starts inside: the shape is not in the way
        EXPECT_FALSE(got);
        ++starts;
        continue;
      }
      float end = got ? hit.distance : len;
      for (float s = 0; s < end - 2e-3f; s += 0.01f)
        ASSERT_GT(sdf(from + dir * s), -2e-3f)
            << "ray " << i << " s " << s << " got " << got << " d " << hit.distance << " local "
            << local(from).x << "," << local(from).y << "," << local(from).z << " at "
            << local(from + dir * s).x << "," << local(from + dir * s).y << "," << local(from + dir * s).z;
      if (!got) {
        ++misses;
        continue;
      }
      ++hits;
      EXPECT_EQ(hit.collider, col);
      EXPECT_NEAR(sdf(hit.point), 0, 2e-3f) << "ray " << i;
      EXPECT_NEAR(glm::distance(hit.point, from + dir * hit.distance), 0, 1e-3f);
      const float e = 1e-3f;
      Vec3 grad{sdf(hit.point + Vec3(e, 0, 0)) - sdf(hit.point - Vec3(e, 0, 0)),
                sdf(hit.point + Vec3(0, e, 0)) - sdf(hit.point - Vec3(0, e, 0)),
                sdf(hit.point + Vec3(0, 0, e)) - sdf(hit.point - Vec3(0, 0, e))};
      // Box edges have no single normal: check only where the gradient is clear.
      if (glm::length(grad) > 1.9f * e) {
        EXPECT_GT(glm::dot(hit.normal, glm::normalize(grad)), 0.99f) << "ray " << i;
      }
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(misses, 50);
    EXPECT_GT(starts, 0);
    engine.Destroy(o);
    Frames(1);
  }
}

TEST_F(ShapeRayTest, TerrainRaysLandOnTheGroundFromAnyAngle) {
  auto h = [](float x, float z) {
    return 3 * std::sin(x * 0.21f) * std::cos(z * 0.17f) + 0.02f * x * z * 0.1f;
  };
  TerrainCollider* t = Terrain({-30, 2, -25}, 31, 26, 2, h);
  Frames(1);
  auto above = [&](const Vec3& p) {
    bool inside = p.x >= -30 && p.x <= 30 && p.z >= -25 && p.z <= 25;
    return inside ? p.y - t->SampleHeight(p) : 1.0f;
  };
  std::mt19937 rng(9);
  std::uniform_real_distribution<float> across(-45, 45), up(0.3f, 10), slope(-0.4f, 0.1f);
  int hits = 0, misses = 0;
  for (int i = 0; i < 500; ++i) {
    Vec3 from{across(rng), 0, across(rng)};
    from.y = above(from) < 1 ? t->SampleHeight(from) + up(rng) : 8 + up(rng);  // over the edge's walls
    Vec3 dir{across(rng) - from.x, 0, across(rng) - from.z};
    dir = glm::normalize(dir);
    dir.y = slope(rng);
    // A few straight down and along an axis, where the walk across cells has nothing to step.
    if (i % 50 == 0) dir = {0, -1, 0};
    if (i % 50 == 1) dir = {1, -0.05f, 0};
    if (i % 50 == 2) dir = {0, -0.05f, -1};
    dir = glm::normalize(dir);
    RaycastHit hit;
    bool got = Physics::Raycast(from, dir, hit, 120);
    // Coming in from beyond the edge under the ground: a heightfield has no walls to hit.
    float s0 = 0;
    while (s0 < 120 && above(from + dir * s0) == 1.0f) s0 += 0.05f;
    if (above(from + dir * s0) < 0) continue;
    float end = got ? hit.distance : 120;
    for (float s = 0; s < end - 5e-3f; s += 0.05f)
      ASSERT_GT(above(from + dir * s), -2e-3f) << "ray " << i << " from " << from.x << "," << from.y << ","
                                               << from.z << " s " << s << " got " << got;
    if (!got) {
      ++misses;
      continue;
    }
    ++hits;
    EXPECT_EQ(hit.collider, t);
    EXPECT_NEAR(above(hit.point), 0, 2e-3f) << "ray " << i;
    EXPECT_GT(glm::dot(hit.normal, -dir), 0) << "ray " << i;
  }
  EXPECT_GT(hits, 200);
  EXPECT_GT(misses, 20);

  // From underneath, the ground is hit too, its normal facing the ray.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({1, -20, 1}, {0, 1, 0}, hit, 100));
  EXPECT_NEAR(hit.point.y, t->SampleHeight({1, 0, 1}), 2e-3f);
  EXPECT_LT(hit.normal.y, -0.5f);
  // A ray coming in from beyond the edge finds the slope inside it.
  ASSERT_TRUE(Physics::Raycast({-60, 12, 0}, {1, -0.1f, 0}, hit, 200));
  EXPECT_NEAR(above(hit.point), 0, 2e-3f);
  EXPECT_GT(hit.point.x, -30);
}

}  // namespace
}  // namespace phys_test
