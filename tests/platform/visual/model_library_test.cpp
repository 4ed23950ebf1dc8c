// The model library's kind registry: which names reach which builder, and what stands in for
// a name nobody registered.
#include <gtest/gtest.h>

#include "platform/visual/models.h"

namespace {

using eng::Model;

// Both lookups must agree on each name in the table. With no ModelVariants given, test_post
// answers to its bare name alone, so "test_post:1" is refused.
TEST(ModelLibrary, KindsReachTheirBuilderWithTheVariant) {
  std::vector<int> built;
  eng::RegisterModelKind("test_post", [&](Model& m, int v) {
    built.push_back(v);
    eng::MeshBuilder b(m.mesh);
    b.Box({0, 0.5f + float(v), 0}, {0.1f, 0.5f, 0.1f});
  });
  // Here a number is required and must be below 3: "test_slot:2" is known, "test_slot" and
  // "test_slot:3" are not.
  eng::RegisterModelKind(
      "test_slot",
      [&](Model& m, int v) {
        eng::MeshBuilder(m.mesh).Box({0, 0, 0}, {0.5f, 0.5f, float(v + 1)});
      },
      eng::ModelVariants{true, true, 3});
  // The bare name works here too, and numbers are accepted up to 9999.
  eng::RegisterModelKind(
      "test_rock",
      [](Model& m, int v) {
        eng::MeshBuilder(m.mesh).Box({float(v), 0, 0}, {0.5f, 0.5f, 0.5f});
      },
      eng::ModelVariants{true, false});
  struct Case {
    const char* kind;
    bool known;
  } cases[] = {
      {"test_post", true},     {"test_post:1", false}, {"test_slot", false},     {"test_slot:0", true},
      {"test_slot:2", true},   {"test_slot:3", false}, {"test_slot:", false},    {"test_slot:x", false},
      {"test_rock", true},     {"test_rock:7", true},  {"test_rock:9999", true}, {"test_rock:10000", false},
      {"test_rock:-1", false}, {"cube", true},         {"capsule:2", true},      {"", false},
      {"no such kind", false}};
  for (auto& c : cases) {
    EXPECT_EQ(eng::IsKnownModelKind(c.kind), c.known) << c.kind;
    EXPECT_EQ(eng::GetModel(c.kind).known, c.known) << c.kind;
  }
  // A single 0 means that the refused "test_post:1" never reached the builder and that
  // IsKnownModelKind caused no second build.
  EXPECT_EQ(built, std::vector<int>{0}) << "built once, then kept";
  // Box takes half extents, so variant 2 passes 3 for z and the mesh is 6 deep.
  EXPECT_FLOAT_EQ(eng::GetModel("test_slot:2").mesh.bounds.size().z, 6);
  EXPECT_FLOAT_EQ(eng::GetModel("test_rock:7").mesh.bounds.center().x, 7);
  auto kinds = eng::ModelKinds();
  EXPECT_EQ(kinds.front(), "cube") << "the engine's primitives come first";
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "test_post"), 1);
}

TEST(ModelLibrary, UnknownKindsDrawAMarker) {
  const Model& odd = eng::GetModel("nobody registered this");
  EXPECT_FALSE(odd.known);
  EXPECT_FALSE(odd.mesh.empty());
  EXPECT_FALSE(odd.animated());
  // Equal addresses show that level 0 is the very model GetModel returned, not a copy.
  EXPECT_EQ(&eng::GetModelLod("nobody registered this", 0), &odd);
}

}  // namespace
