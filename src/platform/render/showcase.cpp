/*
 * Builds two viewing scenes and moves things in them. The showcase puts models on stands in two
 * grids, and its director moves the camera from page to page; both use the same spot functions, so
 * camera and stands agree. They are also tied by object names: the director looks up a creature's
 * turntable by its kind and the title by "ShowcaseTitle". The gameplay preview generates terrain
 * first, because nearly everything after it is placed by terrain height, and its walkers then
 * steer themselves each frame.
 */
#include "platform/render/showcase.h"

#include <algorithm>
#include <cmath>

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

namespace eng {

namespace {

constexpr int kCols = 6;
constexpr float kCellX = 7.5f, kCellZ = 8.5f;
constexpr float kGunZ = -40;  // the guns stand behind the creatures' camera
constexpr int kGunCols = 7;

// The 2.5 is (kCols - 1) / 2 and centres the row on x = 0, so it must change with kCols. Creature
// 7 is in column 1 of row 1: x = -1.5 * 7.5 = -11.25, z = 8.5.
Vec3 CreatureSpot(int i) { return {(float(i % kCols) - 2.5f) * kCellX, 0, float(i / kCols) * kCellZ}; }
// Here 3 is (kGunCols - 1) / 2. Gun 8 lands at x = -2 * 2.7 = -5.4, z = -40 + 3 = -37.
Vec3 GunSpot(int i) { return {(float(i % kGunCols) - 3.f) * 2.7f, 1.3f, kGunZ + float(i / kGunCols) * 3.0f}; }

// The settings and the light are both created before ApplyEnvironment, which takes the two
// together.
GameObject* Sun(Engine& e, const std::string& env) {
  auto* world = e.CreateObject("RenderSettings");
  auto* settings = world->AddComponent<RenderSettings>();
  auto* sunObj = e.CreateObject("Sun");
  auto* sun = sunObj->AddComponent<Light>();
  ApplyEnvironment(env, *settings, sun);
  return sunObj;
}

// Leaves the text unset: the help line gets its text from the caller, the page title from
// ShowcaseDirector::Place.
Text* Title(Engine& e, GameObject* canvasObj, const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size,
            int font, TextAnchor align) {
  auto* o = e.CreateObject(name, canvasObj);
  RectOf(o).Place(anchor, offset, size);
  auto* t = o->AddComponent<Text>();
  t->fontSize = font;
  t->alignment = align;
  t->color = Vec4(1, 1, 1, 1);
  o->AddComponent<Outline>()->effectColor = Vec4(0, 0, 0, 0.8f);
  return t;
}

}  // namespace

int ShowcaseDirector::PageCount() { return 2 + int(CreatureKinds().size()) + kGunCount; }

// Expects a page already wrapped into 0 to PageCount() - 1. With 20 creature kinds, page 21 is the
// last creature (index 19) and page 22 is gun 0. Place must split the pages the same way.
std::string ShowcaseDirector::PageTitle(int page) {
  int n = int(CreatureKinds().size());
  if (page == 0) return "恐龙与动物 Creatures (" + std::to_string(n) + ")";
  if (page == 1) return "枪械 Guns (" + std::to_string(kGunCount) + ")";
  if (page - 2 < n) return CreatureKinds()[page - 2];
  int g = page - 2 - n;
  return "gun:" + std::to_string(g) + "  " + GunDisplayName(g);
}

// Runs only when the page changes, so the camera stays still while the turntable goes on turning
// in front of it.
void ShowcaseDirector::Place() {
  int n = int(CreatureKinds().size());
  // C++ % keeps the sign of the left side, hence the second step: with 30 pages, -1 gives -1, then
  // 29, so Left on the first page goes to the last.
  page = ((page % PageCount()) + PageCount()) % PageCount();
  Transform& t = transform();
  Vec3 eye, at;
  if (page == 0) {
    eye = {0, 14, -25.5f}, at = {0, 0.5f, 8.5f};
  } else if (page == 1) {
    eye = {0, 6.5f, kGunZ - 10.5f}, at = {0, 1.0f, kGunZ + 1.5f};
  } else if (page - 2 < n) {
    // In front of the creature and to its right, whichever way its turntable has turned it.
    Vec3 s = CreatureSpot(page - 2);
    // These axes stay in use if no object with the creature's name is found.
    Vec3 fwd{0, 0, 1}, right{1, 0, 0};
    if (auto* table = engine().Find(CreatureKinds()[page - 2]))
      fwd = table->transform().forward(), right = table->transform().right();
    // Flattened so the camera's distance and height do not depend on any tilt: the eye ends up
    // about 5.4 units away horizontally and 2.2 above the spot.
    fwd.y = right.y = 0;
    eye = s + glm::normalize(fwd) * 4.4f + glm::normalize(right) * 3.2f + Vec3(0, 2.2f, 0),
    at = s + Vec3(0, 1.5f, 0);
  } else {
    Vec3 s = GunSpot(page - 2 - n);
    eye = s + Vec3(1.9f, 0.8f, -1.6f), at = s;
  }
  // Position first, since the aim depends on where the camera stands.
  t.SetPosition(eye);
  t.LookAt(at);
  if (auto* title = engine().Find("ShowcaseTitle"))
    if (auto* text = title->GetComponent<Text>()) text->text = PageTitle(page);
  // Stores the wrapped page, so the next update sees no change. The initial -1 differs from the
  // default page 0, which makes the first update place the camera and fill in the title.
  placed_ = page;
}

void ShowcaseDirector::OnUpdate() {
  if (auto* in = engine().FindService<InputSystem>()) {
    if (in->GetKeyDown(Key::Right) || in->GetKeyDown(Key::Space)) ++page;
    if (in->GetKeyDown(Key::Left)) --page;
  }
  if (autoAdvance > 0) {
    shown_ += Time().unscaledDeltaTime;
    // The timer restarts from 0 and drops the overshoot: with autoAdvance 5, a frame that reaches
    // 5.02 starts the next page at 0.
    if (shown_ >= autoAdvance) shown_ = 0, ++page;
  }
  // Comparing with placed_ also catches a page set from outside, as the field is public.
  if (page != placed_) Place();
}

void BuildShowcaseScene(Engine& e) {
  Sun(e, "jungle day");
  auto* ground = e.CreateObject("Ground");
  auto* terrain = ground->AddComponent<TerrainVisual>();
  terrain->environment = "jungle day";
  terrain->Generate(65, 65, 3, 0.6f, 3);
  ground->transform().localPosition = {-96, -0.3f, -80};

  auto* camObj = e.CreateObject("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 50;
  cam->farClipPlane = 400;
  // The director must sit on the camera object, because it moves its own transform.
  camObj->AddComponent<ShowcaseDirector>();

  const auto& kinds = CreatureKinds();
  for (int i = 0; i < int(kinds.size()); ++i) {
    Vec3 spot = CreatureSpot(i);
    auto* stand = e.CreateObject("Stand_" + kinds[i]);
    stand->transform().localPosition = spot;
    // Plinth and label hang on the stand, not on the turntable, so they do not turn with the
    // model.
    auto* plinth = e.CreateObject("Plinth", stand);
    plinth->transform().localPosition = {0, 0.05f, 0};
    plinth->transform().localScale = {4.6f, 0.05f, 4.6f};
    auto* pr = plinth->AddComponent<ModelRenderer>();
    pr->model = "cylinder";
    pr->color = Rgb(0x8a8478);
    pr->castShadow = false;

    // The name must be exactly the kind, since Place finds the turntable by it.
    auto* table = e.CreateObject(kinds[i], stand);
    table->transform().localPosition = {0, 0.1f, 0};
    table->transform().SetLocalEulerAngles({0, 235, 0});  // three-quarter view to start
    auto* tt = table->AddComponent<Turntable>();
    tt->degreesPerSecond = 20;
    const Model& m = GetModel(kinds[i]);
    Vec3 size = m.mesh.bounds.size();
    // Scales the largest side to 3.8 units: a 2 x 3 x 7.6 mesh gets s = 0.5. The 0.01 prevents a
    // division by zero for an empty mesh.
    float s = 3.8f / std::max({size.x, size.y, size.z, 0.01f});
    auto* model = e.CreateObject("Model", table);
    Vec3 c = m.mesh.bounds.center();
    float lift = kinds[i] == "Pteranodon" ? 0.3f : 0.f;
    // Centres the model on the turning axis in x and z. In y it only lifts what reaches below 0: a
    // lowest point of -0.4 at s = 0.5 raises it by 0.2, while a mesh that starts above 0 is not
    // pulled down.
    model->transform().localPosition =
        Vec3(-c.x * s, lift - std::min(0.f, m.mesh.bounds.min.y) * s, -c.z * s);
    model->transform().localScale = Vec3(s);
    auto* r = model->AddComponent<ModelRenderer>();
    r->model = kinds[i];
    r->clip = "idle";

    auto* label = e.CreateObject("Label", stand);
    label->transform().localPosition = {0, 0.25f, -2.9f};
    auto* b = label->AddComponent<Billboard>();
    b->text = kinds[i];
    b->size = 0.55f;
  }
  for (int g = 0; g < kGunCount; ++g) {
    Vec3 spot = GunSpot(g);
    auto* stand = e.CreateObject("Stand_gun_" + std::to_string(g));
    stand->transform().localPosition = spot;
    auto* table = e.CreateObject(GunKind(g), stand);
    auto* tt = table->AddComponent<Turntable>();
    tt->degreesPerSecond = 30;
    tt->cycleClips = false;
    auto* model = e.CreateObject("Model", table);
    const Model& m = GetModel(GunKind(g));
    // Guns are fitted by their z length alone, so they all show 2.4 long; the 0.1 floor caps the
    // scale at 24.
    float s = 2.4f / std::max(0.1f, m.mesh.bounds.size().z);
    model->transform().localScale = Vec3(s);
    // The centre is multiplied by s because the offset applies after scaling. Unlike the
    // creatures, guns are centred in y too and turn about their middle.
    model->transform().localPosition = -m.mesh.bounds.center() * s;
    model->AddComponent<ModelRenderer>()->model = GunKind(g);
    auto* label = e.CreateObject("Label", stand);
    label->transform().localPosition = {0, -0.7f, 0.9f};
    auto* b = label->AddComponent<Billboard>();
    b->text = std::to_string(g) + " " + GunDisplayName(g);
    b->size = 0.22f;
  }

  auto* canvasObj = e.CreateObject("Canvas");
  canvasObj->AddComponent<Canvas>();
  Title(e, canvasObj, "ShowcaseTitle", {0.5f, 1}, {0, -20}, {1600, 80}, 48, TextAnchor::UpperCenter);
  Title(e, canvasObj, "ShowcaseHelp", {0.5f, 0}, {0, 20}, {1600, 50}, 28, TextAnchor::LowerCenter)->text =
      "← → 翻页 (pages)   F11 全屏";
}

// Computes the position afresh from the total time instead of adding steps, so the circle does not
// drift.
void PreviewWalker::OnUpdate() {
  // The centre is read on the first update, not when the component is added, so the spawn position
  // may be set any time before that.
  if (!started_) {
    centre_ = transform().position();
    started_ = true;
  }
  t_ += Time().deltaTime;
  // Distance walked over radius gives the angle: speed 5 on radius 3 is 1.67 radians per second, a
  // lap in about 3.8 seconds. The 0.5 floor avoids dividing by zero and limits the turning rate
  // for tiny circles.
  float ang = phase + float(t_) * speed / std::max(0.5f, radius);
  Vec3 p = centre_ + Vec3(std::cos(ang), 0, std::sin(ang)) * radius;
  // The derivative of the circle: a level unit vector along the direction of travel.
  Vec3 dir{-std::sin(ang), 0, std::cos(ang)};
  // Walkers keep to the ground; flyers keep their height above it.
  if (auto* t = engine().FindObjectOfType<TerrainVisual>()) {
    Vec3 o = t->transform().position();
    // Measured once at the centre, and then kept over hills and dips: a flyer spawned 18 above the
    // ground stays 18 above whatever lies below it.
    if (!groundStarted_)
      groundOffset_ = centre_.y - (t->HeightAt(centre_.x - o.x, centre_.z - o.z) + o.y),
      groundStarted_ = true;
    p.y = t->HeightAt(p.x - o.x, p.z - o.z) + o.y + groundOffset_;
  }
  transform().SetPosition(p);
  transform().SetRotation(LookRotation(dir));
  for (auto* r : gameObject()->GetComponentsInChildren<ModelRenderer>()) {
    r->clip = clip;
    // Counts in loops of the clip: 2.2 seconds at 1.1 per loop is 2, plus the phase, which keeps
    // walkers out of step.
    r->clipTime = float(t_ / clipSeconds) + phase;
  }
}

void BuildGameplayPreviewScene(Engine& e, const std::string& env, int creatures) {
  Sun(e, env);
  const EnvironmentLook& look = GetEnvironment(env);
  auto* ground = e.CreateObject("Terrain");
  auto* terrain = ground->AddComponent<TerrainVisual>();
  terrain->environment = env;
  terrain->Generate(129, 129, 2, 14, 7);
  ground->transform().localPosition = {-128, 0, -128};
  // HeightAt takes terrain-local coordinates, so this undoes the -128 shift above: world x = -9 is
  // local 119. The two must change together.
  auto heightAt = [&](float x, float z) { return terrain->HeightAt(x + 128, z + 128); };

  // Vegetation: the environment's plants around a clearing, and a ring of rocks.
  const char* groups[] = {"pine01", "jungle_snow_Trees", "jungle_snow_Trees_1"};
  for (int gi = 0; gi < 3; ++gi) {
    auto* go = e.CreateObject(groups[gi]);
    auto* g = go->AddComponent<VegetationGroup>();
    std::string kinds;
    // Deals the plants out in turn: group 0 takes 0, 3, 6 and group 1 takes 1, 4, 7. With only two
    // plants, group 2 gets none and falls back to the first.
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
    // Steps through the kinds by 7 for variety: with 20 kinds the order is 0, 7, 14, 1, 8 and so
    // on. Every kind comes up before one repeats unless the number of kinds is a multiple of 7.
    const std::string& kind = kinds[(i * 7) % kinds.size()];
    auto* c = e.CreateObject(kind + "_" + std::to_string(i));
    // About 137.5 degrees per creature, so successive ones spread around instead of lining up.
    float ang = float(i) * 2.39996f;
    float dist = 16 + float(i % 5) * 7;
    Vec3 p{std::cos(ang) * dist, 0, 20 + std::sin(ang) * dist * 0.6f + float(i % 3) * 6};
    bool flyer = kind == "Pteranodon";
    p.y = heightAt(p.x, p.z) + (flyer ? 18.f : 0.f);
    c->transform().localPosition = p;
    auto* r = c->AddComponent<ModelRenderer>();
    r->model = kind;
    // It gets no walker, which would overwrite the clip and its time every frame.
    if (i == 3) {  // one already down
      r->clip = "die";
      r->clipTime = 1;
      continue;
    }
    auto* w = c->AddComponent<PreviewWalker>();
    w->radius = 3 + float(i % 4) * 2;
    w->speed = i % 4 == 0 ? 5.f : 1.6f;
    // The first match wins: flyers fly, every fourth creature runs, and of the rest those with i %
    // 9 == 5 (5, 14, 23) bite.
    w->clip = flyer ? "fly" : (i % 4 == 0 ? "run" : (i % 9 == 5 ? "bite" : "walk"));
    w->phase = float(i) * 0.37f;
    if (i == 1) {
      // A floating health bar, as a wounded creature shows.
      auto* hc = e.CreateObject("healthCanvas", c);
      hc->transform().localPosition = {0, GetModel(kind).mesh.bounds.max.y + 0.8f, 0};
      // Turns canvas units into world size: 120 x 16 becomes 2.4 x 0.32, before any scale of the
      // creature.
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
  // Layer 8 holds the gun: this mask leaves it out and the gun camera's mask keeps nothing else,
  // so it is drawn once.
  cam->cullingMask = ~(1 << 8);
  auto* gunCamObj = e.CreateObject("GunCamera", camObj);
  auto* gunCam = gunCamObj->AddComponent<Camera>();
  gunCam->depth = 1;
  // Keeps the main camera's picture but forgets its depth, so nearby ground cannot cut into the
  // gun.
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
  // The flash needs the layer as well, or the main camera's mask would let it through.
  flash->layer = 8;
  flash->transform().localPosition = {0, 0.05f, 1.0f};
  auto* fx = flash->AddComponent<ParticleEffect>();
  fx->effect = "muzzle_flash";
  fx->loop = true;
  fx->duration = 0.5f;
}

}  // namespace eng
