/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and bit masks. The
 * table starts with the built-in names, and an empty string marks an unnamed layer.
 */
#include "platform/physics/layers.h"

#include <array>
#include <stdexcept>

namespace eng {
namespace {

std::array<std::string, 32> BuiltIns() {
  std::array<std::string, 32> t;
  t[kDefaultLayer] = "Default";
  t[kTransparentFXLayer] = "TransparentFX";
  t[kIgnoreRaycastLayer] = "Ignore Raycast";
  t[kWaterLayer] = "Water";
  t[kUILayer] = "UI";
  return t;
}

std::array<std::string, 32>& Table() {
  static std::array<std::string, 32> table = BuiltIns();
  return table;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // An empty name would otherwise match the first unnamed layer. If two layers share a name, the
  // lower index wins.
  if (name.empty()) return -1;
  auto& t = Table();
  for (int i = 0; i < 32; ++i)
    if (t[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return "";
  return Table()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // Unknown names add nothing. Names on layers 3 and 5 give 8 | 32 = 40; layer 31 sets the sign
    // bit, so the returned int is negative.
    if (l >= 0) mask |= 1u << l;
  }
  return int(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) throw std::out_of_range("layer " + std::to_string(layer) + " is not in 0-31");
  auto& t = Table();
  if (name.empty() && !BuiltIns()[layer].empty()) return;  // built-ins keep a name
  t[layer] = std::move(name);
}

void LayerMask::ResetLayerNames() { Table() = BuiltIns(); }

}  // namespace eng
