// The look of each gameplay scene: the four jungles and the savannah of Safari Escape.
#include "art/art.h"
#include "platform/visual/environment.h"

namespace art {

namespace {

using eng::EnvironmentLook;
using eng::Rgb;

// Holds the scene looks as one table and hands them to the engine by name. The table is a
// function-local static, so it is built on the first call, whatever order other globals are
// initialised in, and the returned reference stays valid until the program shuts down. Designated
// initialisers must follow the order in which EnvironmentLook declares its fields; a row that
// swaps two of them does not compile, while a field left out silently takes its default. A new
// scene needs only a new row, because RegisterEnvironments walks the whole table.
const std::vector<EnvironmentLook>& Looks() {
  // One look per row, laid out by hand.
  // clang-format off
  static const std::vector<EnvironmentLook> looks = {
      {.name = "jungle day",
       .groundLow = Rgb(0x4f7a2c), .groundHigh = Rgb(0x6e9438), .slope = Rgb(0x6e6450), .path = Rgb(0x8a7450),
       .groundTexture = {"grass", Rgb(0xffffff), Rgb(0xb8c8a0), 8, 1},
       .skyTop = Rgb(0x3c78c8), .skyHorizon = Rgb(0xbcd8ea), .skyBelow = Rgb(0x6a7a5a),
       .skyPattern = "sun", .fogColor = Rgb(0xb4cad6), .fogDensity = 0.006f,
       .ambient = Rgb(0x6a7480), .lightColor = Rgb(0xfff2d8), .lightIntensity = 1.05f,
       .lightEuler = {50, -30, 0}, .plants = {"tree", "palm", "bush", "fern"}, .plantTint = Rgb(0xffffff)},
      {.name = "jungle night",
       .groundLow = Rgb(0x2a4a2a), .groundHigh = Rgb(0x3a5a34), .slope = Rgb(0x3a3a40), .path = Rgb(0x4a4438),
       .groundTexture = {"grass", Rgb(0xffffff), Rgb(0xb8c8a0), 8, 1},
       .skyTop = Rgb(0x060a1c), .skyHorizon = Rgb(0x1e2c4a), .skyBelow = Rgb(0x101810),
       .skyPattern = "stars", .fogColor = Rgb(0x18243a), .fogDensity = 0.012f,
       .ambient = Rgb(0x262e44), .lightColor = Rgb(0xa8bce8), .lightIntensity = 0.5f,
       .lightEuler = {40, 60, 0}, .plants = {"tree", "palm", "bush", "fern"}, .plantTint = Rgb(0xb8c8d8)},
      {.name = "jungle snow",
       .groundLow = Rgb(0xe4eaf0), .groundHigh = Rgb(0xf6f8fa), .slope = Rgb(0x8a8c90), .path = Rgb(0xc0c4c8),
       .groundTexture = {"snow", Rgb(0xffffff), Rgb(0xb0c0d4), 6, 2},
       .skyTop = Rgb(0x7a94b4), .skyHorizon = Rgb(0xc8d4e0), .skyBelow = Rgb(0xb8c4d0),
       .skyPattern = "overcast", .fogColor = Rgb(0xc4d0dc), .fogDensity = 0.008f,
       .ambient = Rgb(0x8a94a4), .lightColor = Rgb(0xf0f4ff), .lightIntensity = 0.85f,
       .lightEuler = {35, 20, 0}, .plants = {"snow_pine", "pine", "dead_tree"}, .plantTint = Rgb(0xe8f0f0)},
      {.name = "jungle desert",
       .groundLow = Rgb(0xd2b07a), .groundHigh = Rgb(0xe2c48c), .slope = Rgb(0xb07a4a), .path = Rgb(0xc09a68),
       .groundTexture = {"sand", Rgb(0xffffff), Rgb(0xd8c0a0), 6, 3},
       .skyTop = Rgb(0x4a88c8), .skyHorizon = Rgb(0xf0dcb8), .skyBelow = Rgb(0xb89a70),
       .skyPattern = "sun", .fogColor = Rgb(0xe8d4b0), .fogDensity = 0.005f,
       .ambient = Rgb(0x8a7a64), .lightColor = Rgb(0xfff0d0), .lightIntensity = 1.15f,
       .lightEuler = {60, 10, 0}, .plants = {"cactus", "dead_tree", "palm", "rock"},
       .plantTint = Rgb(0xf0e8c8)},
      {.name = "Safari Escape",
       .groundLow = Rgb(0x9a9a48), .groundHigh = Rgb(0xb8a85a), .slope = Rgb(0x8a6a48), .path = Rgb(0xa8845a),
       .groundTexture = {"grass", Rgb(0xffffff), Rgb(0xd0c090), 8, 4},
       .skyTop = Rgb(0x5a8ed0), .skyHorizon = Rgb(0xf2d8a8), .skyBelow = Rgb(0x8a7a50),
       .skyPattern = "clouds", .fogColor = Rgb(0xe4d4b4), .fogDensity = 0.005f,
       .ambient = Rgb(0x80705a), .lightColor = Rgb(0xffe4b8), .lightIntensity = 1.1f,
       .lightEuler = {30, -60, 0}, .plants = {"tree", "bush", "grass", "rock"}, .plantTint = Rgb(0xe8e0b0)},
  };
  // clang-format on
  return looks;
}

}  // namespace

// Unlike RegisterHudIcons, which returns early once "hit_body" exists, this keeps no record of
// having run: a second call passes all five rows to the engine again.
void RegisterEnvironments() {
  // Rows go over in table order, "jungle day" first and "Safari Escape" last. Binding by const
  // reference avoids copying a whole look on each pass, and the static table outlives the loop.
  for (const EnvironmentLook& look : Looks()) eng::RegisterEnvironment(look);
}

}  // namespace art
