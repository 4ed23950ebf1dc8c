/*
 * Checks the models as geometry, without drawing them: sizes, triangle counts, winding and name
 * lookup, and for creatures the posed vertices and joint matrices. Models are fetched by kind
 * name, which works because the included art fixture registers them while its constant is
 * initialised. Posing takes a clip name and a time and leaves the mesh's own positions as the rest
 * pose to compare with. Where creatures differ greatly in size, limits scale with hip height, jaw
 * size or bounds.
 */
#include "platform/visual/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "art/art_fixture.h"

namespace {

using eng::Bounds;
using eng::GetModel;
using eng::Model;
using eng::Vec3;

// Largest distance a vertex of `joint` moves between two poses.
float JointTravel(const Model& m, int joint, std::string_view clipA, float ta, std::string_view clipB,
                  float tb) {
  // Both lists follow the mesh's vertex order, so index i is the same vertex in each pose. A joint
  // without vertices gives 0, the same answer as a joint that does not move.
  auto a = eng::PosedPositions(m, clipA, ta), b = eng::PosedPositions(m, clipB, tb);
  float best = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (m.mesh.vertices[i].joint == joint) best = std::max(best, glm::length(a[i] - b[i]));
  return best;
}

// Asked before some JointTravel checks, so that a joint with no vertices is reported as such and
// not as a limb that stays still.
int VerticesOn(const Model& m, int joint) {
  return int(std::count_if(m.mesh.vertices.begin(), m.mesh.vertices.end(),
                           [&](const eng::Vertex& v) { return v.joint == joint; }));
}

TEST(CreatureModels, EveryKindBuildsItsOwnShape) {
  const auto& kinds = art::CreatureKinds();
  ASSERT_EQ(kinds.size(), 18u);
  std::set<std::string> names(kinds.begin(), kinds.end());
  // A set drops duplicates, so 18 entries here mean that no kind is listed twice.
  EXPECT_EQ(names.size(), 18u);
  std::vector<Vec3> sizes;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k);
    const Model& m = GetModel(k);
    EXPECT_TRUE(m.known);
    EXPECT_TRUE(m.animated());
    EXPECT_GT(m.mesh.triangleCount(), 300u);
    Vec3 s = m.mesh.bounds.size();
    // From the knee-high Compsognathus to the Brachiosaurus, in metres.
    EXPECT_GT(std::max({s.x, s.y, s.z}), 0.4f);
    EXPECT_LT(std::max({s.x, s.y, s.z}), 20.f);
    // Flyers are exempt because their rest pose need not touch the ground. For the others the
    // lowest point may be off by 5% of the height, 0.2 m for a creature 4 m tall.
    if (m.rig.gait != eng::Gait::Flyer) {
      EXPECT_NEAR(m.mesh.bounds.min.y, 0.f, 0.05f * s.y) << "stands on the ground";
    }
    for (const Vec3& o : sizes) EXPECT_GT(glm::length(o - s), 0.05f) << "bounds like another kind's";
    // Added after the comparison, so a kind meets the earlier ones and not itself, and each pair
    // is compared once.
    sizes.push_back(s);
  }
}

TEST(CreatureModels, SilhouettesMatchTheKind) {
  // Extents are x for width, y for height and z for length, as creatures face along Z.
  auto size = [](const char* k) { return GetModel(k).mesh.bounds.size(); };
  // The long neck: far taller than long-bodied kinds of its mass.
  EXPECT_GT(size("Brachiosaurus").y, 2 * size("Stegosaurus").y);
  EXPECT_GT(size("Brachiosaurus").y, size("Tyrannosaurus_Rex").y);
  // Wings: the Pteranodon is wider than it is long, every other kind longer than wide.
  for (const auto& k : art::CreatureKinds()) {
    Vec3 s = size(k.c_str());
    if (k == "Pteranodon")
      EXPECT_GT(s.x, 1.3f * s.z);
    else
      EXPECT_GT(s.z, s.x) << k;
  }
  // The tiny one and the giants.
  EXPECT_LT(size("Compsognathus").z, 1.5f);
  EXPECT_GT(size("Spinosaurus").z, 10.f);
  // The sail: a Spinosaurus stands taller for its hip height than a T-Rex.
  EXPECT_GT(size("Spinosaurus").y / GetModel("Spinosaurus").rig.hipHeight,
            size("Tyrannosaurus_Rex").y / GetModel("Tyrannosaurus_Rex").rig.hipHeight);
}

// Every clip visibly poses every kind: legs swing, the jaw opens, the body falls over.
TEST(CreatureModels, ClipsPoseEveryKind) {
  for (const auto& k : art::CreatureKinds()) {
    SCOPED_TRACE(k);
    const Model& m = GetModel(k);
    // The floor of 0.2 keeps the leg limit at 0.03 or more, so a very small creature still has to
    // move visibly.
    float scale = std::max(0.2f, m.rig.hipHeight);
    if (m.rig.gait == eng::Gait::Flyer) {
      EXPECT_GT(JointTravel(m, eng::kWingTipR, "fly", 0.25f, "fly", 0.75f), 0.5f) << "wings flap";
    } else {
      int leg = m.rig.gait == eng::Gait::Biped ? eng::kLowerBL : eng::kLowerFL;
      ASSERT_GT(VerticesOn(m, leg), 0);
      // The walk repeats after a time of 1, so 0.25 and 0.75 lie half a cycle apart, where a
      // swinging leg is on opposite sides of its stride.
      EXPECT_GT(JointTravel(m, leg, "walk", 0.25f, "walk", 0.75f), 0.15f * scale) << "legs swing";
      EXPECT_GT(JointTravel(m, leg, "run", 0.25f, "run", 0.75f),
                JointTravel(m, leg, "walk", 0.25f, "walk", 0.75f))
          << "running strides are longer";
    }
    ASSERT_GT(VerticesOn(m, eng::kJaw), 0);
    // The jaw's size comes from its vertices at rest, the larger of height and length. A jaw of
    // 0.5 m must then move by more than 0.1 m, whatever the size of the creature.
    float jawSize = 0;
    {
      Bounds jb;
      for (auto& v : m.mesh.vertices)
        if (v.joint == eng::kJaw) jb.Expand(v.position);
      jawSize = std::max(jb.size().z, jb.size().y);
    }
    EXPECT_GT(JointTravel(m, eng::kJaw, "idle", 0, "bite", 0.42f), 0.2f * jawSize) << "the jaw opens";
    if (m.rig.gait != eng::Gait::Flyer) {
      // Dead: the body has rolled onto its side, low on the ground.
      eng::JointMatrices jm;
      eng::PoseRig(m.rig, "die", 1, jm);
      // The fourth component 0 leaves out the translation, so only the body's rotation acts on the
      // up vector. Its y is then the cosine of the tilt, and below 0.2 means tilted by more than
      // about 78 degrees, to either side.
      Vec3 up = Vec3(jm[eng::kBody] * eng::Vec4(0, 1, 0, 0));
      EXPECT_LT(std::fabs(up.y), 0.2f) << "lying on its side";
      // Here the fourth component is 1, as the hip is a point and has to move with the body's
      // translation too.
      Vec3 hip = Vec3(jm[eng::kBody] * eng::Vec4(m.rig.pivot[eng::kBody], 1));
      EXPECT_LT(hip.y, 0.75f * m.rig.pivot[eng::kBody].y + m.rig.sideOffset) << "fallen";
      Bounds alive = eng::PosedBounds(m, "idle", 0), dead = eng::PosedBounds(m, "die", 1);
      // Some depth below the ground is allowed, up to half of the living height, since the roll
      // turns the body's width downwards.
      EXPECT_GT(dead.min.y, -0.5f * alive.size().y) << "not sunk into the ground";
      // "die" runs once and holds.
      EXPECT_EQ(eng::PosedBounds(m, "die", 1).max.y, eng::PosedBounds(m, "die", 3).max.y);
    } else {
      EXPECT_GT(JointTravel(m, eng::kWingTipR, "fly", 0.25f, "die", 1), 0.3f) << "wings fold";
    }
    // Looping clips wrap.
    auto a = eng::PosedPositions(m, "walk", 0.3f), b = eng::PosedPositions(m, "walk", 1.3f);
    // Times 0.3 and 1.3 are one whole cycle apart. Every 97th vertex is enough of a sample, and
    // the tolerance covers float rounding of the time.
    for (std::size_t i = 0; i < a.size(); i += 97) EXPECT_NEAR(glm::length(a[i] - b[i]), 0, 1e-3f);
  }
}

TEST(CreatureModels, UnknownClipHoldsTheRestPose) {
  const Model& m = GetModel("Lion");
  // An empty clip name and an unknown one must both give the mesh's own positions: the first loop
  // ties the empty name to the mesh, the second ties the unknown name to the empty one.
  auto rest = eng::PosedPositions(m, "", 0), odd = eng::PosedPositions(m, "dance", 0.5f);
  for (std::size_t i = 0; i < rest.size(); ++i)
    ASSERT_NEAR(glm::length(rest[i] - m.mesh.vertices[i].position), 0, 1e-4f);
  for (std::size_t i = 0; i < rest.size(); ++i) ASSERT_NEAR(glm::length(rest[i] - odd[i]), 0, 1e-4f);
}

TEST(CreatureModels, CrossFadeRunsBetweenThePoses) {
  const Model& m = GetModel("Velociraptor");
  eng::JointMatrices from, to, w0, w1, half;
  eng::PoseRig(m.rig, "walk", 0.2f, from);
  eng::PoseRig(m.rig, "die", 1, to);
  // The number before the output is the blend weight: 0 must give the first pose and 1 the second.
  eng::PoseRigBlend(m.rig, "walk", 0.2f, "die", 1, 0, w0);
  eng::PoseRigBlend(m.rig, "walk", 0.2f, "die", 1, 1, w1);
  eng::PoseRigBlend(m.rig, "walk", 0.2f, "die", 1, 0.5f, half);
  Vec3 p = m.mesh.vertices.front().position;
  int j = m.mesh.vertices.front().joint;
  // A vertex follows a single joint, so that joint's matrix alone places it, and one vertex is
  // enough to compare whole poses.
  auto at = [&](const eng::JointMatrices& jm) { return Vec3(jm[j] * eng::Vec4(p, 1)); };
  EXPECT_NEAR(glm::length(at(w0) - at(from)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(at(w1) - at(to)), 0, 1e-4f);
  // The halfway pose must differ from both ends; a blend that jumps from one pose to the other
  // would match one of them.
  EXPECT_GT(glm::length(at(half) - at(from)), 1e-3f);
  EXPECT_GT(glm::length(at(half) - at(to)), 1e-3f);
}

TEST(Models, CoarserLevelsKeepTheShape) {
  for (const std::string k : {"Tyrannosaurus_Rex", "Stegosaurus", "Pteranodon", "tree", "jeep"}) {
    SCOPED_TRACE(k);
    const Model& m0 = eng::GetModelLod(k, 0);
    // The addresses are compared: level 0 is the very object GetModel returns, not a second copy.
    EXPECT_EQ(&m0, &GetModel(k));
    std::size_t prev = m0.mesh.triangleCount();
    for (int l = 1; l < eng::kModelLods; ++l) {
      const Model& m = eng::GetModelLod(k, l);
      // The first coarser level has to save triangles, while later ones may stay at the same count
      // but never grow.
      if (l == 1)
        EXPECT_LT(m.mesh.triangleCount(), prev);
      else
        EXPECT_LE(m.mesh.triangleCount(), prev);
      prev = m.mesh.triangleCount();
      Vec3 d = m.mesh.bounds.size() - m0.mesh.bounds.size();
      // The change in size is measured over all three axes at once and must stay under a tenth of
      // the full model's diagonal.
      EXPECT_LT(glm::length(d), 0.1f * glm::length(m0.mesh.bounds.size()));
      EXPECT_EQ(m.rig.gait, m0.rig.gait);
    }
  }
}

TEST(Models, GunsAreFourteenDistinctModels) {
  std::vector<std::pair<Vec3, std::size_t>> seen;
  std::set<std::string> names;
  for (int g = 0; g < art::kGunCount; ++g) {
    SCOPED_TRACE(g);
    const Model& m = GetModel(art::GunKind(g));
    EXPECT_TRUE(m.known);
    EXPECT_GT(m.mesh.triangleCount(), 50u);
    Vec3 s = m.mesh.bounds.size();
    EXPECT_GT(s.z, s.x) << "the barrel points along +Z";
    // Two guns may share their bounds or their triangle count, but not both, as that would suggest
    // one model under two names.
    for (auto& [os, ot] : seen) EXPECT_TRUE(glm::length(os - s) > 0.01f || ot != m.mesh.triangleCount());
    seen.push_back({s, m.mesh.triangleCount()});
    names.insert(art::GunDisplayName(g));
  }
  EXPECT_EQ(names.size(), std::size_t(art::kGunCount));
  // Sniper rifles (6-11) carry a scope: they stand taller over the barrel than the shotgun.
  for (int g = 6; g <= 11; ++g)
    EXPECT_GT(GetModel(art::GunKind(g)).mesh.bounds.max.y, GetModel("gun:1").mesh.bounds.max.y) << g;
}

TEST(Models, KindNames) {
  // The numbered kinds need a valid number after the colon: guns run from 0 to 13, so gun:14, gun:
  // and gun:x are refused, and a rock may not be negative.
  struct Case {
    const char* kind;
    bool known;
  } cases[] = {{"Tyrannosaurus_Rex", true},
               {"T-Rex", false},
               {"gun:0", true},
               {"gun:13", true},
               {"gun:14", false},
               {"gun:", false},
               {"gun:x", false},
               {"rock:3", true},
               {"boulder:12", true},
               {"jeep", true},
               {"pine", true},
               {"cube", true},
               {"", false},
               {"water", true},
               {"rock:-1", false}};
  for (auto& c : cases) EXPECT_EQ(eng::IsKnownModelKind(c.kind), c.known) << c.kind;
  for (auto& k : art::PropKinds()) EXPECT_TRUE(GetModel(k).known) << k;
  const Model& odd = GetModel("no such thing");
  EXPECT_FALSE(odd.known);
  EXPECT_FALSE(odd.mesh.empty()) << "a marker stands in";
}

// Faces wind counter-clockwise seen from outside: the renderer culls back faces, so a
// mis-wound part would vanish. Each triangle's face normal must agree with its vertex normals.
TEST(Models, TrianglesFaceTheirNormals) {
  // This is a copy of the creature list, so the props and guns added below do not end up in the
  // shared one.
  std::vector<std::string> all = art::CreatureKinds();
  for (auto& k : art::PropKinds()) all.push_back(k);
  for (int g = 0; g < art::kGunCount; ++g) all.push_back(art::GunKind(g));
  for (const auto& k : all) {
    const Model& m = GetModel(k);
    int bad = 0, total = 0;
    for (std::size_t i = 0; i + 2 < m.mesh.indices.size(); i += 3) {
      const auto& a = m.mesh.vertices[m.mesh.indices[i]];
      const auto& b = m.mesh.vertices[m.mesh.indices[i + 1]];
      const auto& c = m.mesh.vertices[m.mesh.indices[i + 2]];
      // The cross product of two edges points to the side from which the corners run
      // counter-clockwise. Its length is the product of the edge lengths times the sine of the
      // angle between them.
      Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
      float edges = glm::length(b.position - a.position) * glm::length(c.position - a.position);
      // Dividing out the edge lengths makes this a test of the angle, so small but well-shaped
      // triangles still count. The second condition catches edges of almost no length, whose
      // direction means nothing.
      if (glm::length(n) < 1e-4f * edges || edges < 1e-12f) continue;  // degenerate
      ++total;
      if (glm::dot(n, a.normal + b.normal + c.normal) <= 0) ++bad;
    }
    // Less than one percent may disagree, and none in small models: 150 faces give a limit of 1,
    // so bad must be 0, while 500 give 5 and allow 4.
    EXPECT_LT(bad, std::max(1, total / 100))
        << k << ": " << bad << " of " << total << " faces turned inside out";
  }
}

}  // namespace
