#pragma once
// The look of each environment the game registers: ground colours, sky, fog, light and
// vegetation, so that a scene builder sets up a place by its name and every part of it agrees.
#include <string>
#include <string_view>
#include <vector>

#include "platform/visual/material.h"

namespace eng {

class RenderSettings;
class Light;

struct EnvironmentLook {
  std::string name;
  Vec4 groundLow, groundHigh;  // ground colour in hollows and on rises
  Vec4 slope;                  // steep ground
  Vec4 path;                   // worn patches
  Texture groundTexture;
  Vec4 skyTop, skyHorizon, skyBelow;
  std::string skyPattern;  // "sun", "stars", "clouds", "overcast"
  Vec4 fogColor;
  float fogDensity;
  Vec4 ambient;
  Vec4 lightColor;
  float lightIntensity;
  Vec3 lightEuler;                  // degrees, for the light's object rotation
  std::vector<std::string> plants;  // typical vegetation kinds
  Vec4 plantTint;
};

// Adds a look, or replaces the one of the same name.
void RegisterEnvironment(const EnvironmentLook& look);
// The look of that name; an unknown name gives the first registered look (a plain daylight
// look while none is registered).
const EnvironmentLook& GetEnvironment(std::string_view name);
// Every registered look's name, in the order of registration.
std::vector<std::string> EnvironmentNames();

// The sky material of an environment (what RenderSettings::skybox holds).
MaterialPtr MakeSkyMaterial(std::string_view environment);
// Sets fog, ambient and sky, and the sun's colour, intensity and direction when given.
void ApplyEnvironment(std::string_view environment, RenderSettings& settings, Light* sun);

}  // namespace eng
