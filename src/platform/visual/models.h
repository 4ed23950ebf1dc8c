#pragma once
// The model library: every model kind the game draws, built in code from primitives on first
// use and kept for the rest of the run. A model is one mesh in model space (facing +Z, Y up,
// standing on y = 0) plus the rig that poses it.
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
  Texture skin;              // default texture where the mesh is skinnable (a tiger's stripes)
  bool transparent = false;  // drawn blended, after opaque geometry (water)
  bool known = true;         // false: the kind was not recognised and a marker stands in

  bool animated() const { return rig.gait != Gait::None; }
};

// The model of a kind ("Tyrannosaurus_Rex", "jeep", "gun:3", "rock", "pine", "cube", ...).
// An unknown kind gives a magenta marker box (known = false) and one warning in the log.
const Model& GetModel(std::string_view kind);
// A coarser build of the same kind for distant drawing: level 0 is GetModel, 1 and 2 have
// about half and a quarter of the triangles (same rig, same size).
constexpr int kModelLods = 3;
const Model& GetModelLod(std::string_view kind, int level);
bool IsKnownModelKind(std::string_view kind);

// The eighteen creature kinds, in the order the game lists them.
const std::vector<std::string>& CreatureKinds();
// The fourteen gun slots, "gun:0" .. "gun:13", and their display names.
constexpr int kGunCount = 14;
std::string GunKind(int slot);
const char* GunDisplayName(int slot);
// Every other kind the library builds (vegetation, rocks, props, primitives).
const std::vector<std::string>& PropKinds();

// Bounds of a model posed by a clip at normalised time t (CPU posing: culling and tests).
Bounds PosedBounds(const Model& model, std::string_view clip, float t);
// The posed position of every vertex (tests and picking; the renderer poses on the GPU).
std::vector<Vec3> PosedPositions(const Model& model, std::string_view clip, float t);

// Builders behind GetModel, one family per file.
bool BuildCreatureModel(std::string_view kind, Model& out);
bool BuildPropModel(std::string_view kind, Model& out);

}  // namespace eng
