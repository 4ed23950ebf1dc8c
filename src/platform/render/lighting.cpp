// The frame's light: the sun or moon, sky and ground ambient, fog, and the shadow map.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/renderer_impl.h"
#include "platform/ui/ui_draw.h"
#include "platform/visual/environment.h"
#include "platform/visual/light.h"
#include "platform/visual/render_settings.h"
#include "platform/visual/terrain_visual.h"

namespace eng {

namespace {

// Authored colours are display colours; light adds up in linear terms (gamma 2 is close
// enough and costs a multiply).
Vec3 Linear(const Vec3& c) { return c * c; }

float Luma(const Vec3& c) { return glm::dot(c, Vec3(0.2126f, 0.7152f, 0.0722f)); }

// Snow under a bright sky lands on the tone curve's shoulder, where lit and shaded faces read
// alike; ground that bright is exposed down into the curve's straight part.
float GroundExposure(const Vec3& groundColor) {
  float bright = Luma(Linear(groundColor));
  return 1.f - 0.3f * std::clamp((bright - 0.6f) / 0.25f, 0.f, 1.f);
}

}  // namespace

void Renderer::Impl::ReadEnvironment() {
  RenderSettings* settings = scene.settings;
  Light* light = nullptr;
  for (auto* l : engine.FindObjectsOfType<Light>())
    if (l->enabled()) {
      light = l;
      break;
    }
  lightDir = light ? glm::normalize(light->transform().forward()) : glm::normalize(Vec3(0.3f, -1, 0.4f));
  Vec3 sun = light ? Vec3(light->color) * light->intensity : Vec3(0.9f);
  skyColor = sun;
  lightColor = Linear(light ? Vec3(light->color) : Vec3(0.95f)) * (light ? light->intensity : 0.95f) * 1.7f;
  Vec3 ambient = Linear(settings ? Vec3(settings->ambientLight) : Vec3(0.45f));
  // The sky's half is brighter and bluer than the light thrown back by the ground.
  Vec3 skyTint(1);
  if (settings && settings->skybox) {
    Vec3 top = Linear(Vec3(settings->skybox->color));
    skyTint = glm::mix(Vec3(1), top / std::max(0.02f, Luma(top)), 0.25f);
  }
  skyAmbient = ambient * skyTint * 1.6f;
  groundAmbient = ambient * 0.7f;
  fogColor = settings ? Vec3(settings->fogColor) : Vec3(0.7f);
  fogDensity = settings && settings->fog ? settings->fogDensity : 0.f;
  // At night the moon lights creatures' edges, so a hunter still finds them in the dark.
  bool night = Luma(sun) < 0.5f;
  rimColor = night ? Linear(Vec3(0.55f, 0.65f, 0.9f)) * 0.2f : Linear(fogColor) * 0.06f;
  rockColor = scene.ground ? Vec3(GetEnvironment(scene.ground->environment).slope) : Vec3(0.45f);
  exposure = scene.ground ? GroundExposure(Vec3(GetEnvironment(scene.ground->environment).groundLow)) : 1.f;
}

void Renderer::Impl::DrawShadowMap(const ViewInfo& eye) {
  const QualitySettings& q = QualityFor(quality);
  // No shadows from a light at or under the horizon.
  if (!q.shadowMapSize || lightDir.y > -0.08f) return;
  if (shadowMap.size() != q.shadowMapSize) shadowMapFresh = false;
  if (!shadowMap.Ensure(q.shadowMapSize)) return;
  // A map serves a few frames where the level allows: the ground and plants stand still, and
  // a creature's shadow a frame behind is not seen.
  if (shadowMapFresh && ++shadowAge < q.shadowEvery && shadowLight == lightDir) {
    shadowsOn = true;
    return;
  }
  shadowAge = 0;
  shadowLight = lightDir;
  shadowView = FitShadowView(eye.position, eye.forward, lightDir, q.shadowRange, q.shadowMapSize);
  ViewInfo lv = eye;
  lv.viewProj = shadowView.viewProj;
  lv.frustum.From(lv.viewProj);
  // Casters are seen small in the map: the coarser levels of detail do.
  lv.pixelsPerUnitAtOne = eye.pixelsPerUnitAtOne * 0.15f;
  RenderStats kept = stats;
  batches.clear();
  rigged.clear();
  CollectModels(lv);
  CollectPlants(lv);
  for (auto it = batches.begin(); it != batches.end();)
    it = it->first.transparent || it->first.unlit ? batches.erase(it) : std::next(it);
  shadowMap.Begin();
  depthOnly = true;
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  DrawRigged(lv);
  DrawBatches(lv, false);
  depthOnly = false;
  shadowMap.End();
  // The frame's figures count what the player sees; the map adds only its draws.
  int draws = stats.drawCalls - kept.drawCalls;
  stats = kept;
  stats.drawCalls += draws;
  batches.clear();
  rigged.clear();
  shadowsOn = true;
  shadowMapFresh = true;
}

}  // namespace eng
