/*
 * Builds a scene with creatures and guns on turntables and moves one camera through it page by
 * page. Page 0 shows all creatures, page 1 all guns, then each creature and each gun has its own
 * page. BuildShowcaseScene registers the art, places the stands and puts the director on the
 * camera object. The director's update changes the page number, and Place turns it into a camera
 * position and title. Both sides rely on the same spot functions and object names, so these must
 * change together.
 */
#include "art/showcase.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/gameplay_preview.h"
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

namespace {

constexpr int kCols = 6;
constexpr float kCellX = 7.5f, kCellZ = 8.5f;
constexpr float kGunZ = -40;  // the guns stand behind the creatures' camera
constexpr int kGunCols = 7;

// Integer division gives the row and the remainder the column. The 2.5 centres six columns, so it
// has to change with kCols. Item 7 lands at x -11.25, z 8.5.
Vec3 CreatureSpot(int i) { return {(float(i % kCols) - 2.5f) * kCellX, 0, float(i / kCols) * kCellZ}; }
// Same scheme with seven columns, centred by the 3. Gun 8 stands at x -5.4, z -37.
Vec3 GunSpot(int i) { return {(float(i % kGunCols) - 3.f) * 2.7f, 1.3f, kGunZ + float(i / kGunCols) * 3.0f}; }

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

// Expects a page already wrapped into range, as Place does before calling it. With 30 creatures,
// page 31 is the last creature and page 32 is gun 0.
std::string ShowcaseDirector::PageTitle(int page) {
  int n = int(CreatureKinds().size());
  if (page == 0) return "恐龙与动物 Creatures (" + std::to_string(n) + ")";
  if (page == 1) return "枪械 Guns (" + std::to_string(kGunCount) + ")";
  if (page - 2 < n) return CreatureKinds()[page - 2];
  int g = page - 2 - n;
  return "gun:" + std::to_string(g) + "  " + GunDisplayName(g);
}

void ShowcaseDirector::Place() {
  int n = int(CreatureKinds().size());
  // A remainder in C++ keeps the sign, so the count is added and the remainder taken again. With
  // 46 pages, -1 becomes 45 and 46 becomes 0.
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
    Vec3 fwd{0, 0, 1}, right{1, 0, 0};
    // The turntable object carries the kind's name, which is how it is found. Its direction is
    // read once per page change, so the camera stays put while the creature turns on. If it is not
    // found, the default axes are used.
    if (auto* table = engine().Find(CreatureKinds()[page - 2]))
      fwd = table->transform().forward(), right = table->transform().right();
    fwd.y = right.y = 0;
    eye = s + glm::normalize(fwd) * 4.4f + glm::normalize(right) * 3.2f + Vec3(0, 2.2f, 0),
    at = s + Vec3(0, 1.5f, 0);
  } else {
    Vec3 s = GunSpot(page - 2 - n);
    eye = s + Vec3(1.9f, 0.8f, -1.6f), at = s;
  }
  t.SetPosition(eye);
  t.LookAt(at);
  if (auto* title = engine().Find("ShowcaseTitle"))
    if (auto* text = title->GetComponent<Text>()) text->text = PageTitle(page);
  // Stores the wrapped number, so the comparison in OnUpdate holds until the page changes again.
  placed_ = page;
}

void ShowcaseDirector::OnUpdate() {
  // Without an input service the keys are skipped, but timed paging still works.
  if (auto* in = engine().FindService<InputSystem>()) {
    if (in->GetKeyDown(Key::Right) || in->GetKeyDown(Key::Space)) ++page;
    if (in->GetKeyDown(Key::Left)) --page;
  }
  if (autoAdvance > 0) {
    // Unscaled time keeps the pages moving when game time is slowed or stopped. Zero or a negative
    // autoAdvance turns this off.
    shown_ += Time().unscaledDeltaTime;
    if (shown_ >= autoAdvance) shown_ = 0, ++page;
  }
  if (page != placed_) Place();
}

void BuildShowcaseScene(Engine& e) {
  // Comes first because the loops below fetch models by kind to measure them.
  RegisterArt();
  AddSunAndSky(e, "jungle day");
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
  // The director sits on the camera object because Place moves its own transform.
  camObj->AddComponent<ShowcaseDirector>();

  const auto& kinds = CreatureKinds();
  for (int i = 0; i < int(kinds.size()); ++i) {
    Vec3 spot = CreatureSpot(i);
    auto* stand = e.CreateObject("Stand_" + kinds[i]);
    stand->transform().localPosition = spot;
    auto* plinth = e.CreateObject("Plinth", stand);
    plinth->transform().localPosition = {0, 0.05f, 0};
    plinth->transform().localScale = {4.6f, 0.05f, 4.6f};
    auto* pr = plinth->AddComponent<ModelRenderer>();
    pr->model = "cylinder";
    pr->color = Rgb(0x8a8478);
    pr->castShadow = false;

    auto* table = e.CreateObject(kinds[i], stand);
    table->transform().localPosition = {0, 0.1f, 0};
    table->transform().SetLocalEulerAngles({0, 235, 0});  // three-quarter view to start
    auto* tt = table->AddComponent<Turntable>();
    tt->degreesPerSecond = 20;
    const Model& m = GetModel(kinds[i]);
    Vec3 size = m.mesh.bounds.size();
    // Makes the longest side 3.8, so a creature 9.5 long is scaled by 0.4. The 0.01 prevents
    // division by zero for an empty mesh.
    float s = 3.8f / std::max({size.x, size.y, size.z, 0.01f});
    auto* model = e.CreateObject("Model", table);
    Vec3 c = m.mesh.bounds.center();
    float lift = kinds[i] == "Pteranodon" ? 0.3f : 0.f;
    // Centres the model on the turning axis. It is raised only if it reaches below 0: a lowest
    // point of -0.5 at scale 0.4 lifts it by 0.2.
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
    // Guns lie along Z, so length alone sets the scale: one 1.2 long is doubled.
    float s = 2.4f / std::max(0.1f, m.mesh.bounds.size().z);
    model->transform().localScale = Vec3(s);
    // Centred on all three axes, so the gun turns about its own middle.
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
  // Place looks this object up by name and fills in its text.
  Title(e, canvasObj, "ShowcaseTitle", {0.5f, 1}, {0, -20}, {1600, 80}, 48, TextAnchor::UpperCenter);
  Title(e, canvasObj, "ShowcaseHelp", {0.5f, 0}, {0, 20}, {1600, 50}, 28, TextAnchor::LowerCenter)->text =
      "← → 翻页 (pages)   F11 全屏";
}

}  // namespace art
