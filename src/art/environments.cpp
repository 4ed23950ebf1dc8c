// The look of each gameplay scene: the four jungles and the savannah of Safari Escape.
#include "art/art.h"
#include "platform/visual/environment.h"

namespace art {

namespace {

using eng::EnvironmentLook;
using eng::Rgb;

std::vector<EnvironmentLook> MakeLooks() {
  std::vector<EnvironmentLook> v;
  EnvironmentLook day;
  day.name = "jungle day";
  day.groundLow = Rgb(0x4f7a2c), day.groundHigh = Rgb(0x6e9438), day.slope = Rgb(0x6e6450),
  day.path = Rgb(0x8a7450);
  day.groundTexture = {"grass", Rgb(0xffffff), Rgb(0xb8c8a0), 8, 1};
  day.skyTop = Rgb(0x3c78c8), day.skyHorizon = Rgb(0xbcd8ea), day.skyBelow = Rgb(0x6a7a5a);
  day.skyPattern = "sun";
  day.fogColor = Rgb(0xb4cad6), day.fogDensity = 0.006f;
  day.ambient = Rgb(0x6a7480), day.lightColor = Rgb(0xfff2d8), day.lightIntensity = 1.05f;
  day.lightEuler = {50, -30, 0};
  day.plants = {"tree", "palm", "bush", "fern"};
  day.plantTint = Rgb(0xffffff);
  v.push_back(day);

  EnvironmentLook night = day;
  night.name = "jungle night";
  night.groundLow = Rgb(0x2a4a2a), night.groundHigh = Rgb(0x3a5a34), night.slope = Rgb(0x3a3a40);
  night.path = Rgb(0x4a4438);
  night.skyTop = Rgb(0x060a1c), night.skyHorizon = Rgb(0x1e2c4a), night.skyBelow = Rgb(0x101810);
  night.skyPattern = "stars";
  night.fogColor = Rgb(0x18243a), night.fogDensity = 0.012f;
  night.ambient = Rgb(0x34405a), night.lightColor = Rgb(0xa8bce8), night.lightIntensity = 0.75f;
  night.lightEuler = {40, 60, 0};
  night.plantTint = Rgb(0xb8c8d8);
  v.push_back(night);

  EnvironmentLook snow = day;
  snow.name = "jungle snow";
  snow.groundLow = Rgb(0xe4eaf0), snow.groundHigh = Rgb(0xf6f8fa), snow.slope = Rgb(0x8a8c90),
  snow.path = Rgb(0xc0c4c8);
  snow.groundTexture = {"snow", Rgb(0xffffff), Rgb(0xc8d4e0), 6, 2};
  snow.skyTop = Rgb(0x8aa2bc), snow.skyHorizon = Rgb(0xdce4ec), snow.skyBelow = Rgb(0xc8d0d8);
  snow.skyPattern = "overcast";
  snow.fogColor = Rgb(0xd8e0e8), snow.fogDensity = 0.011f;
  snow.ambient = Rgb(0x8a94a4), snow.lightColor = Rgb(0xf0f4ff), snow.lightIntensity = 0.85f;
  snow.lightEuler = {35, 20, 0};
  snow.plants = {"snow_pine", "pine", "dead_tree"};
  snow.plantTint = Rgb(0xe8f0f0);
  v.push_back(snow);

  EnvironmentLook desert = day;
  desert.name = "jungle desert";
  desert.groundLow = Rgb(0xd2b07a), desert.groundHigh = Rgb(0xe2c48c), desert.slope = Rgb(0xb07a4a);
  desert.path = Rgb(0xc09a68);
  desert.groundTexture = {"sand", Rgb(0xffffff), Rgb(0xd8c0a0), 6, 3};
  desert.skyTop = Rgb(0x4a88c8), desert.skyHorizon = Rgb(0xf0dcb8), desert.skyBelow = Rgb(0xb89a70);
  desert.skyPattern = "sun";
  desert.fogColor = Rgb(0xe8d4b0), desert.fogDensity = 0.005f;
  desert.ambient = Rgb(0x8a7a64), desert.lightColor = Rgb(0xfff0d0), desert.lightIntensity = 1.15f;
  desert.lightEuler = {60, 10, 0};
  desert.plants = {"cactus", "dead_tree", "palm", "rock"};
  desert.plantTint = Rgb(0xf0e8c8);
  v.push_back(desert);

  EnvironmentLook escape = day;
  escape.name = "Safari Escape";
  escape.groundLow = Rgb(0x9a9a48), escape.groundHigh = Rgb(0xb8a85a), escape.slope = Rgb(0x8a6a48);
  escape.path = Rgb(0xa8845a);
  escape.groundTexture = {"grass", Rgb(0xffffff), Rgb(0xd0c090), 8, 4};
  escape.skyTop = Rgb(0x5a8ed0), escape.skyHorizon = Rgb(0xf2d8a8), escape.skyBelow = Rgb(0x8a7a50);
  escape.skyPattern = "clouds";
  escape.fogColor = Rgb(0xe4d4b4), escape.fogDensity = 0.005f;
  escape.ambient = Rgb(0x80705a), escape.lightColor = Rgb(0xffe4b8), escape.lightIntensity = 1.1f;
  escape.lightEuler = {30, -60, 0};
  escape.plants = {"tree", "bush", "grass", "rock"};
  escape.plantTint = Rgb(0xe8e0b0);
  v.push_back(escape);
  return v;
}

}  // namespace

void RegisterEnvironments() {
  for (const EnvironmentLook& look : MakeLooks()) eng::RegisterEnvironment(look);
}

}  // namespace art
