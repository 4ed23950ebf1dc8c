/*
 * Keeps one program-wide list of looks and applies them to render settings and a sun light.
 * Lookups go through GetEnvironment, which falls back instead of failing, so the sky and the
 * settings resolve an unknown name to the same look.
 */
#include "platform/visual/environment.h"

#include <deque>

#include "platform/core/game_object.h"
#include "platform/visual/light.h"
#include "platform/visual/render_settings.h"

namespace eng {

namespace {

// A deque keeps the looks handed out by reference in place when more are registered.
std::deque<EnvironmentLook>& Looks() {
  // Built on first use, so a registration made during static initialisation finds it ready.
  static std::deque<EnvironmentLook> looks;
  return looks;
}

// What an unregistered name shows before the game has registered anything.
const EnvironmentLook& Plain() {
  static const EnvironmentLook plain = [] {
    EnvironmentLook l;
    l.groundLow = Rgb(0x4f7a2c), l.groundHigh = Rgb(0x6e9438), l.slope = Rgb(0x6e6450),
    l.path = Rgb(0x8a7450);
    l.skyTop = Rgb(0x3c78c8), l.skyHorizon = Rgb(0xbcd8ea), l.skyBelow = Rgb(0x6a7a5a);
    l.skyPattern = "sun";
    l.fogColor = Rgb(0xb4cad6), l.fogDensity = 0.006f;
    l.ambient = Rgb(0x6a7480), l.lightColor = Rgb(0xfff2d8), l.lightIntensity = 1.05f;
    l.lightEuler = {50, -30, 0};
    l.plantTint = Rgb(0xffffff);
    return l;
  }();
  return plain;
}

}  // namespace

void RegisterEnvironment(const EnvironmentLook& look) {
  for (auto& l : Looks())
    if (l.name == look.name) {
      // Overwriting in place keeps the look's position in the list, and references handed out
      // earlier see the new values.
      l = look;
      return;
    }
  Looks().push_back(look);
}

const EnvironmentLook& GetEnvironment(std::string_view name) {
  for (auto& l : Looks())
    if (l.name == name) return l;
  // The first registration is the default, so the order of registration matters.
  return Looks().empty() ? Plain() : Looks().front();
}

std::vector<std::string> EnvironmentNames() {
  std::vector<std::string> n;
  for (auto& l : Looks()) n.push_back(l.name);
  return n;
}

MaterialPtr MakeSkyMaterial(std::string_view environment) {
  const auto& e = GetEnvironment(environment);
  // Named after the look that was found, not the name asked for, which may be unknown.
  auto m = MakeMaterial("sky:" + e.name, e.skyTop, Texture{e.skyPattern, e.skyHorizon, e.skyBelow, 1, 0});
  m->unlit = true;
  return m;
}

void ApplyEnvironment(std::string_view environment, RenderSettings& settings, Light* sun) {
  const auto& e = GetEnvironment(environment);
  settings.fog = true;
  settings.fogColor = e.fogColor;
  settings.fogDensity = e.fogDensity;
  settings.ambientLight = e.ambient;
  // Each call makes a new material, so edits to the previous skybox material do not carry over.
  settings.skybox = MakeSkyMaterial(environment);
  if (sun) {
    sun->color = e.lightColor;
    sun->intensity = e.lightIntensity;
    // The direction lives in the object's rotation, so the light must be attached to an object.
    sun->gameObject()->transform().SetLocalEulerAngles(e.lightEuler);
  }
}

}  // namespace eng
