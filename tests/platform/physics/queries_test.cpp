/*
 * Checks rays, shape casts, overlaps and layer masks against small scenes whose answers can be
 * worked out by hand. A test builds its colliders through the fixture, may then change transforms,
 * layers or shape fields, and queries straight away, so the query itself has to pick up the
 * change. Frames are run only where component phases, destruction or the physics step are the
 * point. Expected distances come from the near face of a shape, that is its centre less half its
 * size. The last test needs no engine and covers the table of layer names.
 */
#include <gtest/gtest.h>

#include "physics_test_util.h"

namespace phys_test {
namespace {

constexpr int kCreatureLayer = 9;

using QueryTest = PhysicsFixture;

// A 1 m box centred at x = 10 has its near face at 9.5, so that is the distance expected. A range
// of 9.4 stops 0.1 short of it.
TEST_F(QueryTest, RayHitsTheNearerBoxAndSkipsMaskedLayers) {
  GameObject* wall = Box("Wall", {10, 0, 0}, {1, 4, 4});
  GameObject* deer = Box("Deer", {20, 0, 0}, {1, 2, 1}, kCreatureLayer);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider->gameObject(), wall);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  EXPECT_NEAR(hit.point.x, 9.5f, 1e-3);
  EXPECT_NEAR(hit.normal.x, -1, 1e-4);
  EXPECT_EQ(hit.transform, &wall->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);

  // Only the creature layer: the wall is not there for this ray.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, 1 << kCreatureLayer));
  EXPECT_EQ(hit.collider->gameObject(), deer);
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3);

  // Everything but the wall's layer.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, ~(1 << kDefaultLayer)));
  EXPECT_EQ(hit.collider->gameObject(), deer);

  // Too short, pointing away, zero direction.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 9.4f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
  // The direction need not be unit length; the distance is still in metres.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {5, 0, 0}, hit, 100));
  // A distance counted in direction lengths would have been 9.5 / 5 = 1.9.
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
}

TEST_F(QueryTest, IgnoreRaycastLayerAndTriggersAreLeftOutByDefault) {
  GameObject* hidden = Box("Hidden", {5, 0, 0}, {1, 1, 1}, kIgnoreRaycastLayer);
  GameObject* zone = Box("Zone", {8, 0, 0}, {1, 1, 1});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  GameObject* back = Box("Back", {12, 0, 0}, {1, 1, 1});

  RaycastHit hit;
  // The near faces are at 4.5, 7.5 and 11.5, so the ray passes two colliders before it reports
  // one: Hidden because of its layer, Zone because it is a trigger.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), back);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, kInfinity, kAllLayers));
  EXPECT_EQ(hit.collider->gameObject(), hidden);
  ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {1, 0, 0}, hit, kInfinity, kDefaultRaycastLayers, true));
  EXPECT_EQ(hit.collider->gameObject(), zone);
}

TEST_F(QueryTest, RaycastAllGivesEachColliderOnceNearestFirst) {
  // Created out of order, so that the sorted result can't come from creation order. C's near face
  // at 29.5 is past the 25 m range.
  Box("C", {30, 0, 0}, {1, 1, 1});
  Box("A", {10, 0, 0}, {1, 1, 1});
  Box("B", {20, 0, 0}, {1, 1, 1});
  auto* t = Terrain({-50, -1, -50}, 11, 11, 10, [](float, float) { return 0.0f; });
  (void)t;
  auto hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 25);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject()->name, "A");
  EXPECT_EQ(hits[1].collider->gameObject()->name, "B");
  EXPECT_NEAR(hits[1].distance, 19.5f, 1e-3);
  // Straight down through a box onto the terrain.
  hits = Physics::RaycastAll({10, 5, 0}, {0, -1, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject()->name, "A");
  EXPECT_EQ(hits[1].collider->gameObject()->name, "Terrain");
  EXPECT_NEAR(hits[1].point.y, -1, 1e-3);
}

TEST_F(QueryTest, HitTransformIsTheBodysAndLeadsToTheRoot) {
  GameObject* creature = engine.CreateObject("Trex");
  creature->transform().SetPosition({0, 0, 10});
  GameObject* body = engine.CreateObject("Body", creature);
  GameObject* head = Box("Head", {0, 1, 10}, {1, 1, 1}, kCreatureLayer, body);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject(), head);
  EXPECT_EQ(hit.transform, &head->transform());
  EXPECT_EQ(hit.transform->root(), &creature->transform());

  // The body goes on the middle object, neither the collider's own nor the root. hit.transform
  // moves up from the head to it, with no frame run in between.
  auto* rb = body->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, &body->transform());
  EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
}

TEST_F(QueryTest, ColliderFollowsItsTransform) {
  GameObject* holder = engine.CreateObject("Holder");
  GameObject* box = Box("Box", {10, 0, 0}, {1, 1, 1}, 0, holder);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);

  // Moved outside a frame: the next query sees it at once.
  box->transform().SetPosition({6, 0, 0});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3);

  // The parent moves it; the parent's scale grows it.
  holder->transform().localPosition = {0, 0, 20};
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3);
  // The child's offset doubles too: 6 * 2 = 12, less half of the 2 m width gives 11.
  holder->transform().localScale = {2, 2, 2};  // box centre now at x=12, 2 m wide
  ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 11, 1e-3);
  Aabb b = box->GetComponent<BoxCollider>()->bounds();
  EXPECT_NEAR(b.size().y, 2, 1e-3);

  // Rotation turns the box: a 2 x 1 box turned 90 degrees about Y.
  holder->transform().localScale = {1, 1, 1};
  // Back to a plain parent, so that only the box's own size and rotation count below. Its near
  // side is 0.5 m from the centre, and after the turn the 4 m side points along x, giving 10 - 2 =
  // 8.
  holder->transform().localPosition = {0, 0, 0};
  box->transform().localPosition = {10, 0, 0};
  box->GetComponent<BoxCollider>()->size = {1, 1, 4};
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  box->transform().SetEulerAngles({0, 90, 0});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 8, 1e-3);

  // Inside the frame loop the physics step picks the move up as well.
  box->transform().SetPosition({30, 0, 0});
  // The first frame of 1/60 s is shorter than a physics step of 0.02 s, so it takes two frames to
  // get one step. The box is still turned: 30 - 2 = 28.
  Frames(2);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 28, 1e-3);
}

// Moves a box in OnUpdate; a later phase of the same frame shoots at it.
class Mover : public Component {
  ENG_COMPONENT(Mover)
 public:
  // Not owned; it has to be set before the first frame, as OnUpdate uses it unchecked.
  Transform* target = nullptr;
  void OnUpdate() override { target->SetPosition(target->position() + Vec3(1, 0, 0)); }
};
// Records one distance a frame, -1 for a miss, from the late phase, which runs after the updates.
class Shooter : public Component {
  ENG_COMPONENT(Shooter)
 public:
  std::vector<float> seen;
  void OnLateUpdate() override {
    RaycastHit hit;
    seen.push_back(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit) ? hit.distance : -1);
  }
};

TEST_F(QueryTest, InsideFramesALaterPhaseSeesWhatAnEarlierOneMoved) {
  GameObject* box = Box("Box", {10, 0, 0}, {1, 1, 1});
  auto* mover = engine.CreateObject("Mover")->AddComponent<Mover>();
  mover->target = &box->transform();
  auto* shooter = engine.CreateObject("Shooter")->AddComponent<Shooter>();
  Frames(4);  // starts run on the first frame, updates from then on
  ASSERT_EQ(shooter->seen.size(), 4u);
  // With the box ending at x, entries 1 to 3 should be x - 2.5, x - 1.5 and x - 0.5. A query that
  // saw the previous frame's position would be 1 m short each time. The unsigned 3 - i can't wrap,
  // as i stops at 3.
  for (std::size_t i = 1; i < 4; ++i)
    EXPECT_NEAR(shooter->seen[i], box->transform().position().x - 0.5f - (3 - i), 1e-3);
}

TEST_F(QueryTest, DisabledOrInactiveCollidersAreNotHitAndComeBack) {
  GameObject* near = Box("Near", {5, 0, 0}, {1, 1, 1});
  Box("Far", {15, 0, 0}, {1, 1, 1});
  auto* col = near->GetComponent<BoxCollider>();
  RaycastHit hit;
  // Casts afresh on every call, so each check below sees the state at that moment; no frame runs
  // until the box is destroyed.
  auto first = [&] {
    return Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit) ? hit.collider->gameObject()->name : "-";
  };
  EXPECT_EQ(first(), "Near");
  col->SetEnabled(false);
  EXPECT_EQ(first(), "Far");
  EXPECT_FALSE(col->inWorld());
  col->SetEnabled(true);
  EXPECT_EQ(first(), "Near");
  near->SetActive(false);
  EXPECT_EQ(first(), "Far");
  near->SetActive(true);
  EXPECT_EQ(first(), "Near");
  engine.Destroy(near);
  Frames(1);
  EXPECT_EQ(first(), "Far");
  EXPECT_EQ(world().colliderCount(), 1u);
}

TEST_F(QueryTest, ShapeFieldsChangedAfterCreationAreSeen) {
  GameObject* o = engine.CreateObject("Ball");
  o->transform().SetPosition({10, 0, 0});
  auto* s = o->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  s->radius = 2;
  s->center = {1, 0, 0};
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 9, 1e-3);
  // Invalid sizes take the collider out of the world until they are fixed.
  s->radius = 0;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  s->radius = 1;
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
}

// One box cast against the wall. half holds half extents, whereas the fixture's Box takes full
// sizes; at is used only for a blocked case whose yaw isn't 90.
struct CastCase {
  const char* name;
  Vec3 center;
  Vec3 half;
  Vec3 dir;
  float distance;
  float yaw;  // degrees about Y
  bool blocked;
  float at;  // distance travelled when blocked
};

// The box casts of a camera rail checking its path: a 2 m wall 10 m ahead.
TEST_F(QueryTest, BoxCastBlockedAndClear) {
  Box("Wall", {0, 1, 10}, {4, 2, 1});
  Box("Creature", {0, 1, -10}, {1, 1, 1}, kCreatureLayer);
  // The wall covers x from -2 to 2 and y from 0 to 2 and starts at z = 9.5, so a box of half depth
  // 0.5 travels 9. At x = 3 a half width of 0.5 reaches only 2.5 and stays clear, while 1.1
  // reaches 1.9 and clips it.
  const CastCase cases[] = {
      {"blocked ahead", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 20, 0, true, 9},
      {"stops short", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 8.9f, 0, false, 0},
      {"passes beside", {3, 1, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 20, 0, false, 0},
      {"wide box clips the edge", {3, 1, 0}, {1.1f, 0.5f, 0.5f}, {0, 0, 1}, 20, 0, true, 9},
      {"turned box reaches further", {0, 1, 0}, {2, 0.5f, 0.5f}, {0, 0, 1}, 20, 90, true, 9},
      {"passes over", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 20, 0, false, 0},
      {"starts inside", {0, 1, 10}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 5, 0, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    bool got = Physics::BoxCast(c.center, c.half, c.dir, hit, Euler(0, c.yaw, 0), c.distance,
                                ~(1 << kCreatureLayer));
    EXPECT_EQ(got, c.blocked);
    if (got && c.blocked) {
      EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
      // Yaw 90 swings the 2 m half width onto z: 9.5 - 2 = 7.5, which is 1.5 less than for the
      // other boxes.
      float expected = c.yaw == 90 ? 9 - 1.5f : c.at;
      EXPECT_NEAR(hit.distance, expected, 0.02f);
    }
  }
  // The creature behind is seen only with its layer in the mask.
  RaycastHit hit;
  EXPECT_FALSE(Physics::BoxCast({0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, -1}, hit, Quat(1, 0, 0, 0), 20, 1));
  EXPECT_TRUE(Physics::BoxCast({0, 1, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, -1}, hit, Quat(1, 0, 0, 0), 20));
  EXPECT_NEAR(hit.distance, 9, 0.02f);
}

TEST_F(QueryTest, OverlapsAndChecksUseMasks) {
  GameObject* a = Box("A", {0, 0, 0}, {2, 2, 2});
  GameObject* b = Box("B", {3, 0, 0}, {2, 2, 2}, kCreatureLayer);
  Box("Far", {30, 0, 0}, {2, 2, 2});
  // The box covers x from 0.5 to 2.5, so it overlaps A, which ends at 1, and B, which starts at 2.
  // The order of the results is left open.
  auto found = Physics::OverlapBox({1.5f, 0, 0}, {1, 1, 1});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE((found[0]->gameObject() == a && found[1]->gameObject() == b) ||
              (found[0]->gameObject() == b && found[1]->gameObject() == a));
  found = Physics::OverlapBox({1.5f, 0, 0}, {1, 1, 1}, Quat(1, 0, 0, 0), 1 << kCreatureLayer);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject(), b);
  // A box turned 45 degrees reaches corners an upright one does not.
  EXPECT_FALSE(Physics::CheckBox({0, 2.3f, 0}, {1, 1, 1}));
  // Upright, the underside is at 1.3, above A's top at 1. Turned, a corner points down by sqrt(2),
  // to about 0.89.
  EXPECT_TRUE(Physics::CheckBox({0, 2.3f, 0}, {1, 1, 1}, Euler(0, 0, 45)));

  // A ground check under the feet, as a walking player does it.
  EXPECT_TRUE(Physics::CheckSphere({0, 1.3f, 0}, 0.4f));
  EXPECT_FALSE(Physics::CheckSphere({0, 1.5f, 0}, 0.4f));
  EXPECT_FALSE(Physics::CheckSphere({0, 1.3f, 0}, 0.4f, 1 << kCreatureLayer));
  // The points are the centres of the end spheres: 3 - 2.1 = 0.9 dips into A, 3.2 - 2.1 = 1.1 does
  // not.
  EXPECT_TRUE(Physics::CheckCapsule({0, 3, 0}, {0, 5, 0}, 2.1f));
  EXPECT_FALSE(Physics::CheckCapsule({0, 3.2f, 0}, {0, 5, 0}, 2.1f));
  EXPECT_EQ(Physics::OverlapSphere({15, 0, 0}, 5).size(), 0u);
}

TEST_F(QueryTest, SphereAndCapsuleCasts) {
  Box("Wall", {0, 0, 10}, {4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
  EXPECT_NEAR(hit.distance, 9, 0.02f);
  EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3);
  // The sphere's edge is at 2.6 - 0.5 = 2.1, just past the wall's side at 2.
  EXPECT_FALSE(Physics::SphereCast({2.6f, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
  // A lying capsule whose end pokes past the wall's side.
  ASSERT_TRUE(Physics::CapsuleCast({2, 0, 0}, {3, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
  EXPECT_NEAR(hit.distance, 9, 0.02f);
}

TEST_F(QueryTest, TerrainIsCentredWhereItsCornerSaysAndMatchesSampleHeight) {
  // Hills over 40 x 40 m, corner at (-20, 3, -20).
  auto h = [](float x, float z) { return 2 * std::sin(x * 0.3f) + 1.5f * std::cos(z * 0.2f) + 0.05f * x; };
  TerrainCollider* t = Terrain({-20, 3, -20}, 21, 21, 2, h);
  EXPECT_NEAR(t->size().x, 40, 1e-4);
  EXPECT_TRUE(t->valid());
  // The probes take in a corner, a spot just inside the far edge and off-grid points. Swapping 1.2
  // and 0.9 tests both sides of a cell's x = z diagonal.
  const Vec3 probes[] = {{-20, 0, -20},       {0, 0, 0},       {7.3f, 0, -4.9f}, {-13.1f, 0, 12.7f},
                         {19.99f, 0, 19.99f}, {1.2f, 0, 0.9f}, {0.9f, 0, 1.2f},  {15.5f, 0, 3.5f}};
  for (const Vec3& p : probes) {
    SCOPED_TRACE(p.x);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({p.x, 50, p.z}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, t);
    EXPECT_NEAR(hit.point.y, t->SampleHeight(p), 2e-3);
    EXPECT_GT(hit.normal.y, 0.5f);
  }
  // Grid points are exact heights.
  EXPECT_NEAR(t->SampleHeight({-20 + 6, 0, -20 + 8}), 3 + h(6, 8), 1e-4);
  // Outside the terrain: clamped to the edge for SampleHeight, nothing for rays.
  EXPECT_NEAR(t->SampleHeight({-100, 0, -20}), 3 + h(0, 0), 1e-4);
  EXPECT_FALSE(Physics::Raycast({-25, 50, 0}, {0, -1, 0}, 100));
}

TEST_F(QueryTest, MeshColliderForProps) {
  GameObject* rock = engine.CreateObject("Rock");
  rock->transform().SetPosition({0, 0, 10});
  auto* m = rock->AddComponent<MeshCollider>();
  // A table top 2 m up, and a side.
  m->SetMesh({{-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1}, {-1, 0, -1}, {-1, 0, 1}},
             {0, 1, 2, 0, 2, 3, 0, 4, 5, 0, 5, 3});
  RaycastHit hit;
  // Off-centre, so that the ray misses the diagonal edge the two top triangles share.
  ASSERT_TRUE(Physics::Raycast({0.3f, 5, 10.2f}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2, 1e-3);
  ASSERT_TRUE(Physics::Raycast({-5, 1, 10.2f}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.point.x, -1, 1e-3);
  rock->transform().localScale = {1, 2, 1};
  ASSERT_TRUE(Physics::Raycast({0.3f, 5, 10.2f}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 4, 1e-3);
  // Out-of-range indices leave it out rather than crash.
  m->SetMesh({{0, 0, 0}}, {0, 1, 2});
  EXPECT_FALSE(Physics::Raycast({0.3f, 5, 10.2f}, {0, -1, 0}, hit));
  EXPECT_FALSE(m->inWorld());
}

// The name table is shared by the whole process, so it is reset at both ends to keep names from
// reaching other tests.
TEST(LayerMaskTest, NamesAndMasks) {
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer("Terrain"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(1), "TransparentFX");
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  LayerMask::SetLayerName(8, "Terrain");
  LayerMask::SetLayerName(31, "Top");
  EXPECT_EQ(LayerMask::NameToLayer("Terrain"), 8);
  // Unknown names add no bit: 1 + 256 = 257.
  EXPECT_EQ(LayerMask::GetMask("Default", "Terrain", "Nope"), (1 << 0) | (1 << 8));
  // Bit 31 is the sign bit of an int, so the comparison is made unsigned.
  EXPECT_EQ(unsigned(LayerMask::GetMask("Top")), 1u << 31);
  EXPECT_THROW(LayerMask::SetLayerName(32, "x"), std::out_of_range);
  LayerMask::SetLayerName(0, "");  // built-ins keep their names
  EXPECT_EQ(LayerMask::LayerToName(0), "Default");
  LayerMask m = LayerMask::GetMask("Water");
  EXPECT_EQ(int(m), 16);
  LayerMask::ResetLayerNames();
  EXPECT_EQ(LayerMask::NameToLayer("Terrain"), -1);
}

}  // namespace
}  // namespace phys_test
