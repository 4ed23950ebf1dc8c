// Transient light and the marks shots leave: muzzle-flash point lights for the lit shading,
// impact bursts and fading surface marks as sprites over the opaque scene.
#include <algorithm>
#include <chrono>

#include "platform/core/engine.h"
#include "platform/render/renderer_impl.h"
#include "platform/ui/ui_draw.h"
#include "platform/visual/impact_marks.h"
#include "platform/visual/point_light.h"

namespace eng {

namespace {
// Adds the time of a scope to the frame's effects figure.
struct EffectsTimer {
  double& into;
  std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
  ~EffectsTimer() {
    into += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
};
}  // namespace

void Renderer::Impl::GatherTransients() {
  EffectsTimer timer{stats.effectsMs};
  pointCount = 0;
  for (auto* l : engine.FindObjectsOfType<PointLight>()) {
    if (!l->enabled() || pointCount >= kMaxPointLights) continue;
    float k = l->CurrentIntensity();
    if (k <= 0 || l->range <= 0) continue;
    pointPos[std::size_t(pointCount)] = Vec4(l->transform().position(), l->range);
    pointColor[std::size_t(pointCount)] = Vec3(l->color) * k;
    ++pointCount;
  }
  marks.clear();
  for (auto* m : engine.FindObjectsOfType<ImpactMarks>())
    if (m->enabled()) marks.push_back(m);
}

void Renderer::Impl::SetPointLights(gl::Program& p) {
  p.Set("uPointCount", pointCount);
  if (pointCount == 0) return;
  glUniform4fv(p.Loc("uPointPos"), pointCount, &pointPos[0].x);
  glUniform3fv(p.Loc("uPointColor"), pointCount, &pointColor[0].x);
}

void Renderer::Impl::CollectImpactMarks(const ViewInfo& v) {
  EffectsTimer timer{stats.effectsMs};
  for (ImpactMarks* m : marks) {
    if (!InMaskLayer(v.cullingMask, m->gameObject()->layer)) continue;
    // Marks lie on their surface, a hair above it so the depth test keeps them.
    for (const auto& d : m->decals()) {
      float a = m->DecalAlpha(d);
      if (a <= 0.003f || !v.frustum.Sphere(d.position, d.size)) continue;
      Vec3 up = std::abs(d.normal.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
      Vec3 t = glm::normalize(glm::cross(up, d.normal)) * d.size, b = glm::cross(d.normal, t);
      Vec3 p = d.position + d.normal * 0.02f;
      Vec3 c[4] = {p - t - b, p - t + b, p + t + b, p + t - b};
      sprites.Quad(white.id, Blend::Alpha, c, {0, 0}, {1, 1}, Vec4(Vec3(d.color), a), {3, 1, 0, 0.6f});
    }
    for (const auto& burst : m->bursts()) {
      markSprites.clear();
      m->BurstSprites(burst, markSprites);
      for (const Particle& p : markSprites) {
        float h = p.size * 0.5f;
        if (!v.frustum.Sphere(p.position, h)) continue;
        Vec3 c[4] = {p.position - v.right * h - v.up * h, p.position - v.right * h + v.up * h,
                     p.position + v.right * h + v.up * h, p.position + v.right * h - v.up * h};
        sprites.Quad(white.id, Blend::Alpha, c, {0, 0}, {1, 1}, p.color, {3, 1, 0, 0.5f});
        ++stats.particles;
      }
    }
  }
}

}  // namespace eng
