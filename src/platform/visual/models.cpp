/*
 * Keeps a table of named builders and a cache of the meshes they have built, both in one Library
 * made on first use. Registration fills the table; GetModelLod tries the cache first, and on a
 * miss resolves the name through Find, runs the builder and stores the result. A name that does
 * not resolve is cached too, as a marker. The posing functions apply a rig to a finished mesh on
 * the CPU.
 */
#include "platform/visual/models.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/log.h"

namespace eng {

namespace {

struct KindEntry {
  ModelBuilder build;
  ModelVariants variants;
};

// The maps compare with std::less<> so that a string_view can be looked up without building a
// string. The order list holds the registration order, which a sorted map cannot give.
struct Library {
  std::map<std::string, KindEntry, std::less<>> kinds;
  std::vector<std::string> order;
  std::map<std::string, std::unique_ptr<Model>, std::less<>> cache;
};

// Primitives are centred on their origin and one unit across.
void AddPrimitives(Library& lib) {
  // Writes to the library it is handed: calling RegisterModelKind here would enter Lib() again
  // while its static is still being initialised, which is undefined behaviour. The variant is
  // accepted but ignored, so "cube:7" builds the same cube.
  auto add = [&](const char* kind, void (*shape)(MeshBuilder&)) {
    lib.kinds[kind] = {[shape](Model& m, int) {
                         MeshBuilder b(m.mesh);
                         shape(b);
                       },
                       ModelVariants{true, false}};
    lib.order.push_back(kind);
  };
  add("cube", [](MeshBuilder& b) { b.Box({0, 0, 0}, Vec3(0.5f)); });
  add("sphere", [](MeshBuilder& b) { b.Ellipsoid({0, 0, 0}, Vec3(0.5f), 16, 10); });
  add("cylinder", [](MeshBuilder& b) { b.Tube({0, -1, 0}, {0, 1, 0}, 0.5f, 0.5f, 16); });
  add("cone", [](MeshBuilder& b) { b.Tube({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 0, 16); });
  add("capsule", [](MeshBuilder& b) {
    b.Tube({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 0.5f, 16, false);
    b.Ellipsoid({0, 0.5f, 0}, Vec3(0.5f), 16, 8);
    b.Ellipsoid({0, -0.5f, 0}, Vec3(0.5f), 16, 8);
  });
  add("plane", [](MeshBuilder& b) { b.Quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}); });
  add("quad", [](MeshBuilder& b) {
    b.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
  });
}

Library& Lib() {
  static Library lib = [] {
    Library l;
    AddPrimitives(l);
    return l;
  }();
  return lib;
}

// The builder of a kind name and the variant it asks for, or nullptr.
const KindEntry* Find(std::string_view kind, int& variant) {
  const Library& lib = Lib();
  variant = 0;
  std::size_t colon = kind.find(':');
  auto it = lib.kinds.find(kind.substr(0, colon));
  if (it == lib.kinds.end()) return nullptr;
  const ModelVariants& v = it->second.variants;
  if (colon == std::string_view::npos) return v.required ? nullptr : &it->second;
  if (!v.allowed) return nullptr;
  std::string_view n = kind.substr(colon + 1);
  // Four digits at most keep the number below 10000, so it cannot overflow. "rock:12" gives 1,
  // then 1 * 10 + 2 = 12; "rock:" and "rock:-1" are refused.
  if (n.empty() || n.size() > 4) return nullptr;
  for (char c : n) {
    if (c < '0' || c > '9') return nullptr;
    variant = variant * 10 + (c - '0');
  }
  return variant < v.count ? &it->second : nullptr;
}

void BuildMarker(Model& m) {
  MeshBuilder b(m.mesh);
  b.color = {1, 0, 1, 1};
  b.textured = false;
  b.Box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  m.known = false;
}

}  // namespace

void RegisterModelKind(const std::string& kind, ModelBuilder build, ModelVariants variants) {
  Library& lib = Lib();
  // Checked before the assignment creates the entry; a replaced kind keeps its place in the order.
  if (!lib.kinds.count(kind)) lib.order.push_back(kind);
  lib.kinds[kind] = {std::move(build), variants};
}

std::vector<std::string> ModelKinds() { return Lib().order; }

const Model& GetModel(std::string_view kind) { return GetModelLod(kind, 0); }

const Model& GetModelLod(std::string_view kind, int level) {
  static const float detail[kModelLods] = {1.f, 0.55f, 0.32f};
  level = std::clamp(level, 0, kModelLods - 1);
  // Each level has its own entry: "rock:2" at level 1 is kept under "rock:2#1".
  std::string key(kind);
  if (level > 0) key += "#" + std::to_string(level);
  auto& cache = Lib().cache;
  if (auto it = cache.find(key); it != cache.end()) return *it->second;
  auto m = std::make_unique<Model>();
  m->kind = std::string(kind);
  int variant = 0;
  if (const KindEntry* entry = Find(kind, variant)) {
    // Builders read the detail setting while they run, so it is put back afterwards for other mesh
    // building.
    float saved = MeshBuilder::detail();
    MeshBuilder::detail() = detail[level];
    entry->build(*m, variant);
    MeshBuilder::detail() = saved;
  } else {
    if (level == 0) Log::Warning("no model of kind '" + std::string(kind) + "'; drawing a marker");
    BuildMarker(*m);
  }
  m->mesh.RecomputeBounds();
  // Taken before the move, which leaves m empty; the model itself stays where it is on the heap.
  auto& ref = *m;
  cache.emplace(std::move(key), std::move(m));
  return ref;
}

bool IsKnownModelKind(std::string_view kind) {
  int variant = 0;
  return Find(kind, variant) != nullptr;
}

std::vector<Vec3> PosedPositions(const Model& model, std::string_view clip, float t) {
  std::vector<Vec3> out;
  out.reserve(model.mesh.vertices.size());
  if (!model.animated()) {
    for (auto& v : model.mesh.vertices) out.push_back(v.position);
    return out;
  }
  JointMatrices jm;
  PoseRig(model.rig, clip, t, jm);
  // Each vertex follows a single joint, with no blending of weights.
  for (auto& v : model.mesh.vertices) out.push_back(Vec3(jm[v.joint] * Vec4(v.position, 1)));
  return out;
}

Bounds PosedBounds(const Model& model, std::string_view clip, float t) {
  Bounds b;
  for (auto& p : PosedPositions(model, clip, t)) b.Expand(p);
  return b;
}

}  // namespace eng
