#pragma once
// The model library: every model kind the game draws, built in code from primitives on first
// use by the builder registered for its kind, and kept for the rest of the run. A model is one
// mesh in model space (facing +Z, Y up, standing on y = 0) plus the rig that poses it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/visual/material.h"
#include "platform/visual/mesh.h"
#include "platform/visual/rig.h"

namespace eng {

struct Model {
  std::string kind;
  MeshData mesh;
  Rig rig;
  Texture skin;              // default texture where the mesh is skinnable (stripes, scales)
  bool transparent = false;  // drawn blended, after opaque geometry (water)
  bool liquid = false;       // shaded as water: ripples, the sky mirrored, the sun's glint
  bool known = true;         // false: the kind was not recognised and a marker stands in

  bool animated() const { return rig.gait != Gait::None; }
};

// The model of a kind ("cube", "sphere", or any kind the game registered). An unknown kind
// gives a magenta marker box (known = false) and one warning in the log.
const Model& GetModel(std::string_view kind);
// A coarser build of the same kind for distant drawing: level 0 is GetModel, 1 and 2 have
// about half and a quarter of the triangles (same rig, same size).
constexpr int kModelLods = 3;
const Model& GetModelLod(std::string_view kind, int level);
bool IsKnownModelKind(std::string_view kind);

// Builds one kind into `out` (empty on entry). `variant` is the number after the colon
// ("rock:3" builds variant 3; "rock" builds 0).
using ModelBuilder = std::function<void(Model& out, int variant)>;
// Which names with a ":N" suffix a kind answers to.
struct ModelVariants {
  bool allowed = false;   // "kind:N" names the kind too
  bool required = false;  // only "kind:N" does (numbered families such as slots)
  int count = 10000;      // N below this (at most four digits either way)
};
// Adds a kind to the library, or replaces one of the same name. Register kinds before the
// first GetModel of them: built models are kept for the rest of the run. The engine itself
// registers the plain primitives: "cube", "sphere", "cylinder", "cone", "capsule", "plane",
// "quad" (centred on their origin, one unit across).
void RegisterModelKind(const std::string& kind, ModelBuilder build, ModelVariants variants = {});
// Every registered kind, in the order of registration.
std::vector<std::string> ModelKinds();

// Bounds of a model posed by a clip at normalised time t (CPU posing: culling and tests).
Bounds PosedBounds(const Model& model, std::string_view clip, float t);
// The posed position of every vertex (tests and picking; the renderer poses on the GPU).
std::vector<Vec3> PosedPositions(const Model& model, std::string_view clip, float t);

}  // namespace eng
