#include "autoplay/human_sight.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/models.h"
#include "platform/visual/render_settings.h"
#include "platform/visual/terrain_visual.h"
#include "platform/visual/vegetation_group.h"

namespace autoplay {
namespace {

using eng::GameObject;
using eng::Vec3;

// A bounding sphere holds a good deal of air around a trunk or a beast: the part that hides
// what is behind it is smaller.
constexpr float kPlantSolid = 0.45f;
constexpr float kModelSolid = 0.5f;
// Models this big are the ground, water or sky, not things standing in the way.
constexpr float kLargestOccluder = 25;
// A creature under this many pixels tall at 720 lines goes unnoticed.
constexpr float kNoticePixels = 6;
constexpr float kScreenLines = 720;

float MaxScale(const eng::Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

GameObject* CreatureRootOf(GameObject* o) {
  GameObject* found = nullptr;
  for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (o->CompareTag("Carnivorous") || o->CompareTag("Herbivorous") || o->CompareTag("Pteranodon"))
      found = o;
  return found;
}

// The jeep the player rides and the player's own body and gun are around the eye, not in
// front of it.
bool Carried(GameObject* o) {
  for (; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr)
    if (o->CompareTag("Jeep") || o->CompareTag("Player")) return true;
  return false;
}

struct Sphere {
  Vec3 centre;
  float radius;
};

// The renderer's culling of a model: its bounding sphere, grown while posed, inside the view
// frustum and nearer than the fog's end.
bool Drawn(const PlayerView& v, const Sphere& s, float fogDensity) {
  const eng::Camera& cam = *v.camera;
  const Vec3 right = glm::normalize(v.camera->transform().right());
  const Vec3 up = glm::normalize(v.camera->transform().up());
  const float tanV = std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.f, 179.f) * 0.5f));
  const float aspect = float(eng::Screen::width()) / float(std::max(1, eng::Screen::height()));
  const float tanH = tanV * aspect;
  const Vec3 d = s.centre - v.eye;
  const float z = glm::dot(d, v.forward), x = glm::dot(d, right), y = glm::dot(d, up);
  if (z < cam.nearClipPlane - s.radius || z > cam.farClipPlane + s.radius) return false;
  // Distance past each side plane, the planes through the eye at the half angles.
  auto outside = [&](float across, float tanHalf) {
    return (std::abs(across) - z * tanHalf) / std::sqrt(1 + tanHalf * tanHalf) > s.radius;
  };
  if (outside(x, tanH) || outside(y, tanV)) return false;
  return !(fogDensity > 0 && (glm::length(d) - s.radius) * fogDensity > 2.2f);
}

}  // namespace

bool Blocks(const Occluder& o, const Vec3& eye, const Vec3& point) {
  const Vec3 seg = point - eye;
  const float len2 = glm::dot(seg, seg);
  if (len2 <= 0) return false;
  const float t = glm::dot(o.centre - eye, seg) / len2;
  if (t <= 0 || t >= 1) return false;
  // Not when the point itself is inside (a part touching a bush still shows).
  if (glm::length(point - o.centre) < o.radius) return false;
  return glm::length(eye + seg * t - o.centre) < o.radius;
}

void HumanSight::Gather(eng::Engine& e, const Vec3& eye) {
  occluders_.clear();
  const eng::TerrainVisual* terrain = nullptr;
  for (auto* t : e.FindObjectsOfType<eng::TerrainVisual>())
    if (t->isActiveAndEnabled()) terrain = t;
  for (auto* g : e.FindObjectsOfType<eng::VegetationGroup>()) {
    if (!g->isActiveAndEnabled()) continue;
    PlantCache& pc = plants_[g->InstanceId()];
    const Vec3 at = g->transform().position();
    if (pc.version != g->version || pc.position != at) {
      pc = {g->version, at, {}};
      std::vector<const eng::Model*> models;
      for (const std::string& k : g->KindList()) models.push_back(&eng::GetModel(k));
      for (const eng::PlantInstance& p : g->Scatter(terrain)) {
        const eng::Model& m = *models[std::size_t(p.kind)];
        pc.spheres.push_back({Vec3(p.world * eng::Vec4(m.mesh.bounds.center(), 1)),
                              m.mesh.bounds.radius() * MaxScale(p.world) * kPlantSolid, nullptr});
      }
    }
    // A bush the player stands in (or the jeep is parked on) is around the eye, not in front.
    for (const Occluder& o : pc.spheres)
      if (glm::length(o.centre - eye) >= o.radius * 2) occluders_.push_back(o);
  }
  for (auto* r : e.FindObjectsOfType<eng::ModelRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->visible) continue;
    const eng::Model& m = eng::GetModel(r->model);
    if (m.mesh.empty()) continue;
    const eng::Mat4 world = r->transform().LocalToWorld();
    Occluder o{Vec3(world * eng::Vec4(m.mesh.bounds.center(), 1)),
               m.mesh.bounds.radius() * MaxScale(world) * kModelSolid, CreatureRootOf(r->gameObject())};
    if (o.radius > kLargestOccluder || glm::length(o.centre - eye) < o.radius * 2 || Carried(r->gameObject()))
      continue;
    occluders_.push_back(o);
  }
}

void HumanSight::Filter(eng::Engine& e, PlayerView& v) {
  if (!v.camera) return;
  Gather(e, v.eye);
  float fog = 0;
  for (auto* s : e.FindObjectsOfType<eng::RenderSettings>())
    if (s->isActiveAndEnabled()) {
      fog = s->fog ? s->fogDensity : 0;
      break;
    }
  const float pixelsAtOne =
      kScreenLines * 0.5f / std::tan(glm::radians(std::clamp(v.camera->fieldOfView, 1.f, 179.f) * 0.5f));
  std::erase_if(v.creatures, [&](SeenCreature& c) {
    GameObject* root = c.root.get();
    if (!root) return true;
    // The creature's drawn extent: its models' spheres together.
    Sphere body{c.aimPoint, 0};
    bool drawn = false;
    for (auto* r : root->GetComponentsInChildren<eng::ModelRenderer>()) {
      const eng::Model& m = eng::GetModel(r->model);
      if (m.mesh.empty() || !r->visible) continue;
      const eng::Mat4 world = r->transform().LocalToWorld();
      Sphere s{Vec3(world * eng::Vec4(m.mesh.bounds.center(), 1)),
               m.mesh.bounds.radius() * MaxScale(world) * (m.animated() ? 1.6f : 1.0f)};
      if (Drawn(v, s, fog)) drawn = true;
      if (s.radius > body.radius) body = s;
    }
    if (!drawn) return true;
    const float distance = std::max(0.1f, glm::length(body.centre - v.eye));
    if (body.radius / 1.6f * 2 / distance * pixelsAtOne < kNoticePixels) return true;
    std::erase_if(c.parts, [&](const Vec3& p) {
      for (const Occluder& o : occluders_)
        if (o.owner != root && Blocks(o, v.eye, p)) return true;
      return false;
    });
    if (c.parts.empty()) return true;
    c.aimPoint = c.parts.front();
    c.distance = glm::length(c.aimPoint - v.eye);
    return false;
  });
}

}  // namespace autoplay
