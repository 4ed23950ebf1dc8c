#include "platform/visual/models.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/log.h"

namespace eng {

namespace {

std::map<std::string, std::unique_ptr<Model>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<Model>, std::less<>> cache;
  return cache;
}

void BuildMarker(Model& m) {
  MeshBuilder b(m.mesh);
  b.color = {1, 0, 1, 1};
  b.textured = false;
  b.Box({0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
  m.known = false;
}

}  // namespace

const Model& GetModel(std::string_view kind) { return GetModelLod(kind, 0); }

const Model& GetModelLod(std::string_view kind, int level) {
  static const float detail[kModelLods] = {1.f, 0.55f, 0.32f};
  level = std::clamp(level, 0, kModelLods - 1);
  std::string key(kind);
  if (level > 0) key += "#" + std::to_string(level);
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return *it->second;
  auto m = std::make_unique<Model>();
  m->kind = std::string(kind);
  float saved = MeshBuilder::detail();
  MeshBuilder::detail() = detail[level];
  bool built = BuildCreatureModel(kind, *m) || BuildPropModel(kind, *m);
  MeshBuilder::detail() = saved;
  if (!built) {
    if (level == 0) Log::Warning("no model of kind '" + std::string(kind) + "'; drawing a marker");
    *m = Model{};
    m->kind = std::string(kind);
    BuildMarker(*m);
  }
  m->mesh.RecomputeBounds();
  auto& ref = *m;
  cache.emplace(std::move(key), std::move(m));
  return ref;
}

bool IsKnownModelKind(std::string_view kind) {
  for (auto& k : CreatureKinds())
    if (k == kind) return true;
  // Variants ("rock:3", "gun:12") share the name before the colon.
  std::string_view base = kind.substr(0, kind.find(':'));
  if (base == "gun") {
    std::string_view n = kind.size() > 4 ? kind.substr(4) : std::string_view{};
    if (n.empty() || n.size() > 2) return false;
    int v = 0;
    for (char c : n) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    return v < kGunCount;
  }
  if (base.size() < kind.size()) {
    std::string_view n = kind.substr(base.size() + 1);
    if (n.empty() || n.size() > 4) return false;
    for (char c : n)
      if (c < '0' || c > '9') return false;
  }
  for (auto& k : PropKinds())
    if (k == base) return true;
  return false;
}

const std::vector<std::string>& CreatureKinds() {
  static const std::vector<std::string> kinds = {
      "Brachiosaurus",   "Stegosaurus",  "Triceratops",       "Compsognathus", "Spinosaurus",
      "Velociraptor",    "Ankylosaurus", "Tyrannosaurus_Rex", "Dimetederon",   "Dilophosaurus",
      "Parasaurolophus", "BrownBear",    "Buffalo",           "StagBuck",      "Lion",
      "Tiger",           "Wolf",         "Pteranodon"};
  return kinds;
}

std::string GunKind(int slot) { return "gun:" + std::to_string(slot); }

const char* GunDisplayName(int slot) {
  static const char* names[kGunCount] = {
      "Assault Rifle", "Pump Shotgun",  "Compact SMG",     "Lever Rifle",    "Drum LMG",
      "Crossbow",      "Hunter Sniper", "Tactical Sniper", "Desert Bullpup", "Anti-Materiel",
      "Arctic Sniper", "Golden Sniper", "Safari Double",   "Pulse Rifle"};
  return slot >= 0 && slot < kGunCount ? names[slot] : "?";
}

const std::vector<std::string>& PropKinds() {
  static const std::vector<std::string> kinds = {
      "jeep",   "rock",  "boulder", "pine",     "snow_pine", "tree",    "palm",  "bush", "dead_tree",
      "cactus", "grass", "fern",    "water",    "tower",     "hut",     "fence", "log",  "crate",
      "bullet", "cube",  "sphere",  "cylinder", "cone",      "capsule", "plane", "quad"};
  return kinds;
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
  for (auto& v : model.mesh.vertices) out.push_back(Vec3(jm[v.joint] * Vec4(v.position, 1)));
  return out;
}

Bounds PosedBounds(const Model& model, std::string_view clip, float t) {
  Bounds b;
  for (auto& p : PosedPositions(model, clip, t)) b.Expand(p);
  return b;
}

}  // namespace eng
