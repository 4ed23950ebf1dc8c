/*
 * Builds a staged gameplay view from an environment name and a creature count, then keeps its
 * creatures moving. The builder registers the art, lights the scene, generates the terrain and
 * only then places things, because their heights are sampled from that terrain. Each creature but
 * one gets a PreviewWalker, which takes its starting position as the centre of a circle and from
 * then on sets position, rotation and animation every update. Two cameras share the view, split by
 * layer 8, so the held gun is drawn apart from the world.
 */
#include "art/gameplay_preview.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual/billboard.h"
#include "platform/visual/camera.h"
#include "platform/visual/environment.h"
#include "platform/visual/light.h"
#include "platform/visual/model_renderer.h"
#include "platform/visual/models.h"
#include "platform/visual/particle_effect.h"
#include "platform/visual/render_settings.h"
#include "platform/visual/terrain_visual.h"
#include "platform/visual/turntable.h"
#include "platform/visual/vegetation_group.h"

namespace art {

using namespace eng;

// Both the settings and the light must exist before ApplyEnvironment, which receives the two
// together. The sun's object is returned so that a caller can adjust it further.
GameObject* AddSunAndSky(Engine& e, const std::string& env) {
  auto* world = e.CreateObject("RenderSettings");
  auto* settings = world->AddComponent<RenderSettings>();
  auto* sunObj = e.CreateObject("Sun");
  auto* sun = sunObj->AddComponent<Light>();
  ApplyEnvironment(env, *settings, sun);
  return sunObj;
}

void PreviewWalker::OnUpdate() {
  // The centre is read on the first update, not when the component is added, so the builder may
  // place the object at any time before that. Later outside moves are overwritten.
  if (!started_) {
    centre_ = transform().position();
    started_ = true;
  }
  t_ += Time().deltaTime;
  // Dividing by the radius turns speed into an angular rate: speed 5 on radius 3 gives about 1.67
  // radians a second, a lap in some 3.8 seconds. The 0.5 floor prevents division by zero.
  float ang = phase + float(t_) * speed / std::max(0.5f, radius);
  Vec3 p = centre_ + Vec3(std::cos(ang), 0, std::sin(ang)) * radius;
  // This is the derivative of the circle position, so the creature faces along its path while
  // speed is positive.
  Vec3 dir{-std::sin(ang), 0, std::cos(ang)};
  // Walkers keep to the ground; flyers keep their height above it.
  if (auto* t = engine().FindObjectOfType<TerrainVisual>()) {
    // HeightAt works in the terrain's own coordinates, hence the origin is subtracted going in and
    // its height added coming out.
    Vec3 o = t->transform().position();
    // The offset is measured once, at the centre: 18 for a flyer placed 18 above ground, 0 for a
    // walker. The comma joins both assignments under the one condition.
    if (!groundStarted_)
      groundOffset_ = centre_.y - (t->HeightAt(centre_.x - o.x, centre_.z - o.z) + o.y),
      groundStarted_ = true;
    p.y = t->HeightAt(p.x - o.x, p.z - o.z) + o.y + groundOffset_;
  }
  transform().SetPosition(p);
  transform().SetRotation(LookRotation(dir));
  for (auto* r : gameObject()->GetComponentsInChildren<ModelRenderer>()) {
    r->clip = clip;
    // Counted in clip lengths, so it grows by 1 every clipSeconds. The phase that shifts the
    // starting angle also staggers the animation.
    r->clipTime = float(t_ / clipSeconds) + phase;
  }
}

void BuildGameplayPreviewScene(Engine& e, const std::string& env, int creatures) {
  RegisterArt();
  AddSunAndSky(e, env);
  const EnvironmentLook& look = GetEnvironment(env);
  auto* ground = e.CreateObject("Terrain");
  auto* terrain = ground->AddComponent<TerrainVisual>();
  terrain->environment = env;
  terrain->Generate(129, 129, 2, 14, 7);
  ground->transform().localPosition = {-128, 0, -128};
  // Adding 128 undoes the terrain's -128 offset, so callers pass world coordinates. Change both
  // together.
  auto heightAt = [&](float x, float z) { return terrain->HeightAt(x + 128, z + 128); };

  // Vegetation: the environment's plants around a clearing, and a ring of rocks.
  const char* groups[] = {"pine01", "jungle_snow_Trees", "jungle_snow_Trees_1"};
  for (int gi = 0; gi < 3; ++gi) {
    auto* go = e.CreateObject(groups[gi]);
    auto* g = go->AddComponent<VegetationGroup>();
    std::string kinds;
    // Every third plant from gi onwards goes to this group; with only two plants, group 2 would
    // get none and use the first.
    for (std::size_t k = gi; k < look.plants.size(); k += 3)
      kinds += (kinds.empty() ? "" : ",") + look.plants[k];
    if (kinds.empty()) kinds = look.plants.front();
    g->kinds = kinds;
    g->count = gi == 0 ? 260 : 160;
    g->areaSize = {240, 0, 240};
    g->clearRadius = 22;
    g->seed = 11 + gi;
    g->tint = look.plantTint;
  }
  auto* rocks = e.CreateObject("Rocks");
  auto* rg = rocks->AddComponent<VegetationGroup>();
  rg->kinds = "rock,rock:1,rock:2,boulder";
  rg->count = 60;
  rg->areaSize = {200, 0, 200};
  rg->clearRadius = 12;
  rg->seed = 5;

  auto* water = e.CreateObject("Water");
  water->transform().localPosition = {40, heightAt(40, 50) + 0.6f, 50};
  water->transform().localScale = {30, 1, 24};
  water->AddComponent<ModelRenderer>()->model = "water";

  // Creatures walk circles around the clearing.
  const auto& kinds = CreatureKinds();
  for (int i = 0; i < creatures; ++i) {
    // Stepping by 7 varies the kinds between neighbours; the list must not be empty.
    const std::string& kind = kinds[(i * 7) % kinds.size()];
    auto* c = e.CreateObject(kind + "_" + std::to_string(i));
    // About 137.5 degrees, the golden angle, which keeps successive creatures from lining up.
    // Distances cycle from 16 to 44.
    float ang = float(i) * 2.39996f;
    float dist = 16 + float(i % 5) * 7;
    Vec3 p{std::cos(ang) * dist, 0, 20 + std::sin(ang) * dist * 0.6f + float(i % 3) * 6};
    bool flyer = kind == "Pteranodon";
    p.y = heightAt(p.x, p.z) + (flyer ? 18.f : 0.f);
    c->transform().localPosition = p;
    auto* r = c->AddComponent<ModelRenderer>();
    r->model = kind;
    if (i == 3) {  // one already down
      r->clip = "die";
      r->clipTime = 1;
      // Skipping the walker matters, as its update would overwrite the die clip and its time.
      continue;
    }
    auto* w = c->AddComponent<PreviewWalker>();
    w->radius = 3 + float(i % 4) * 2;
    w->speed = i % 4 == 0 ? 5.f : 1.6f;
    // Earlier tests win: creature 5 bites, but 32, which also leaves 5 when divided by 9, runs
    // because it divides by 4.
    w->clip = flyer ? "fly" : (i % 4 == 0 ? "run" : (i % 9 == 5 ? "bite" : "walk"));
    w->phase = float(i) * 0.37f;
    if (i == 1) {
      // A floating health bar, as a wounded creature shows.
      auto* hc = e.CreateObject("healthCanvas", c);
      hc->transform().localPosition = {0, GetModel(kind).mesh.bounds.max.y + 0.8f, 0};
      // Shrinks the 120 by 16 canvas to 2.4 by 0.32 units at the creature's scale.
      hc->transform().localScale = Vec3(0.02f);
      hc->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
      RectOf(hc).sizeDelta = {120, 16};
      auto* back = e.CreateObject("back", hc);
      RectOf(back).Stretch();
      back->AddComponent<Image>()->color = Vec4(0.1f, 0.1f, 0.1f, 0.8f);
      auto* bar = e.CreateObject("healthBar", hc);
      RectOf(bar).Stretch(2, 2, 2, 2);
      auto* img = bar->AddComponent<Image>();
      img->color = Vec4(0.85f, 0.1f, 0.1f, 1);
      img->type = ImageType::Filled;
      img->fillAmount = 0.6f;
    }
  }

  // The jeep parked by the clearing.
  auto* jeep = e.CreateObject("Jeep");
  jeep->tag = "Jeep";
  jeep->transform().localPosition = {-9, heightAt(-9, 6), 6};
  jeep->transform().SetLocalEulerAngles({0, 35, 0});
  jeep->AddComponent<ModelRenderer>()->model = "jeep";

  // The player's view with the held gun on its own camera.
  auto* camObj = e.CreateObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().localPosition = {0, heightAt(0, -6) + 1.7f, -6};
  camObj->transform().SetLocalEulerAngles({8, 0, 0});
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 60;
  cam->farClipPlane = 500;
  // Everything except layer 8, the exact complement of the gun camera's mask, so no object is
  // drawn by both.
  cam->cullingMask = ~(1 << 8);
  auto* gunCamObj = e.CreateObject("GunCamera", camObj);
  auto* gunCam = gunCamObj->AddComponent<Camera>();
  gunCam->depth = 1;
  // Keeps the world's colours but drops its depth, so nearby scenery cannot cut into the gun.
  gunCam->clearDepthOnly = true;
  gunCam->cullingMask = 1 << 8;
  gunCam->nearClipPlane = 0.02f;
  auto* gun = e.CreateObject("gun:6", gunCamObj);
  gun->layer = 8;
  gun->transform().localPosition = {0.2f, -0.22f, 0.3f};
  gun->transform().localScale = Vec3(0.8f);
  gun->transform().SetLocalEulerAngles({1, -2, 0});
  gun->AddComponent<ModelRenderer>()->model = "gun:6";
  auto* flash = e.CreateObject("muzzleFlash", gun);
  // The layer is set on the flash as well as on the gun; anything added here needs it to show in
  // the gun camera.
  flash->layer = 8;
  flash->transform().localPosition = {0, 0.05f, 1.0f};
  auto* fx = flash->AddComponent<ParticleEffect>();
  fx->effect = "muzzle_flash";
  fx->loop = true;
  fx->duration = 0.5f;
}

}  // namespace art
