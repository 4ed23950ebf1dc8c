#pragma once
// Named layers 0-31. An object's `layer` decides which group its colliders belong to; queries
// and the collision matrix take masks with one bit per layer.
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

struct LayerMask {
  int value = 0;

  LayerMask() = default;
  LayerMask(int v) : value(v) {}
  operator int() const { return value; }

  // Layer number of a name, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Name of a layer, or "" when it has none (or the number is out of range).
  static std::string LayerToName(int layer);
  // Mask with the bits of every named layer; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(Names... names) {
    return GetMask({std::string_view(names)...});
  }
  // Names a layer (scene builders do this for the game's own layers). Throws
  // std::out_of_range for layers outside 0-31. Built-in names can be changed but not removed.
  static void SetLayerName(int layer, std::string name);
  // Back to only the built-in names (tests).
  static void ResetLayerNames();
};

// The built-in layers.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kTransparentFXLayer = 1;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kWaterLayer = 4;
inline constexpr int kUILayer = 5;

// Every layer, and every layer but "Ignore Raycast" (what queries use when given no mask).
inline constexpr int kAllLayers = -1;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

}  // namespace eng
