/*
 * Creates the HUD pieces that react to shots and attaches a ShotFeedback to each gun slot.
 * BuildHud comes first, since the ShotHud it returns is handed to DressGuns and shared by all the
 * guns of the holder. DressGuns also shares one ImpactMarks among them and takes the echo, dust
 * and ground colour from the kind of place.
 */
#include "scenes/shot_feedback_setup.h"

#include <algorithm>

#include "art/art.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/visual/impact_marks.h"
#include "platform/visual/point_light.h"
#include "scenes/flow_ui.h"
#include "scenes/gun_templates.h"
#include "weapons/gun1.h"
#include "weapons/shot_feedback.h"
#include "weapons/shot_hud.h"

namespace shot_feedback {

namespace {

using eng::Vec2;

// Deactivates the object last, once the image is fully set up. Callers keep either the image or
// its object, depending on what has to be switched later.
eng::Image* Picture(eng::Engine& e, const char* name, eng::GameObject* parent, const char* sprite,
                    Vec2 anchor, Vec2 offset, Vec2 size, eng::Color color, bool active) {
  eng::GameObject* o = e.CreateObject(name, parent);
  eng::RectOf(o).Place(anchor, offset, size);
  auto* img = o->AddComponent<eng::Image>();
  img->sprite = sprite;
  img->color = color;
  img->raycastTarget = false;  // never in the way of the look area or the fire button
  if (!active) o->SetActive(false);
  return img;
}

// Holds more than sound: the echo's name, the kind of burst a ground hit throws up and the
// ground's colour.
struct PlaceSound {
  const char* echo;
  eng::BurstKind burst;
  eng::Vec4 ground;
};

// Day and Night share the forest echo and differ only in ground colour, darker at night.
PlaceSound ForPlace(environment::Kind place) {
  switch (place) {
    case environment::Kind::Snow:
      return {"echo_snow", eng::BurstKind::Snow, {0.93f, 0.95f, 1.0f, 1}};
    case environment::Kind::Day:
      return {"echo_forest", eng::BurstKind::Dust, {0.6f, 0.5f, 0.34f, 1}};
    case environment::Kind::Night:
      return {"echo_forest", eng::BurstKind::Dust, {0.3f, 0.27f, 0.22f, 1}};
    case environment::Kind::Desert:
      return {"echo_open", eng::BurstKind::Dust, {0.85f, 0.72f, 0.5f, 1}};
    case environment::Kind::Savannah:
      return {"echo_open", eng::BurstKind::Dust, {0.7f, 0.6f, 0.42f, 1}};
  }
  // Reached only by a kind that has no case above; it gets the open echo and a neutral dust.
  return {"echo_open", eng::BurstKind::Dust, {0.62f, 0.52f, 0.38f, 1}};
}

}  // namespace

// Everything that appears on a shot starts inactive. The scope glow also starts with alpha 0, so
// showing it takes both activating the object and raising its alpha.
ShotHud* BuildHud(eng::Engine& e, eng::GameObject* canvas, eng::GameObject* controls) {
  art::RegisterHudIcons();
  eng::GameObject* root = e.CreateObject("ShotHud", canvas);
  eng::RectOf(root).Stretch();
  auto* hud = root->AddComponent<ShotHud>();

  // Under the fire button (its box spans 160..380 up from the bottom-right corner).
  auto* mag = Picture(e, "magazine", controls, "rounded_panel", {1, 0}, {-160, 70}, {220, 80},
                      {0.05f, 0.07f, 0.06f, 0.72f}, false);
  // The object is kept rather than the image, so that switching it takes the round icon, reload
  // ring and number along as its children.
  hud->magazine = mag->gameObject();
  Picture(e, "roundIcon", mag->gameObject(), "ammo_round", {0, 0.5f}, {14, 0}, {44, 56}, {1, 1, 1, 1}, true);
  auto* ring = Picture(e, "reloadRing", mag->gameObject(), "reload_disc", {0, 0.5f}, {12, 0}, {50, 50},
                       {1, 0.8f, 0.3f, 0.85f}, false);
  // A radial fill lets the disc be drawn partly, as a share of the full circle.
  ring->type = eng::ImageType::Filled;
  ring->fillMethod = eng::FillMethod::Radial360;
  hud->reloadRing = ring;
  eng::Text* rounds = flow_ui::Label(e, "rounds", mag->gameObject(), "", 44, {1, 0.5f}, {-16, 0}, {150, 70});
  rounds->alignment = eng::TextAnchor::MiddleRight;
  rounds->fontStyle = eng::FontStyle::Bold;
  hud->roundsText = rounds;

  const Vec2 centre{0.5f, 0.5f};
  hud->bodyMarker =
      Picture(e, "hitBody", root, "hit_body", centre, {0, 0}, {64, 64}, {1, 1, 1, 1}, false)->gameObject();
  hud->weakSpotMarker =
      Picture(e, "hitWeakSpot", root, "hit_weak_spot", centre, {0, 0}, {84, 84}, {1, 1, 1, 1}, false)
          ->gameObject();
  hud->killMarker =
      Picture(e, "hitKill", root, "hit_kill", centre, {0, 0}, {96, 96}, {1, 1, 1, 1}, false)->gameObject();
  // The flash seen from behind the scope: a warm glow rising from the bottom of the view.
  hud->scopeFlash = Picture(e, "scopeFlash", root, "scope_glow", {0.5f, 0}, {0, -420}, {1500, 1100},
                            {1, 0.72f, 0.35f, 0}, false);
  return hud;
}

// Needs the guns already in the holder. Each call adds a new ShotFeedback to every gun it finds,
// so call it once per holder.
void DressGuns(eng::Engine& e, eng::GameObject* holder, ShotHud* hud, environment::Kind place) {
  auto* marks = e.FindObjectOfType<eng::ImpactMarks>();
  // A later call for another holder finds the existing marks and shares them.
  if (!marks) marks = e.CreateObject("ImpactMarks")->AddComponent<eng::ImpactMarks>();
  PlaceSound look = ForPlace(place);
  for (eng::GameObject* slot : holder->transform().children()) {
    auto* gun = slot->GetComponent<Gun1>();
    // Slots without a Gun1 are skipped but still count towards the sibling index used below.
    if (!gun) continue;
    auto* fb = slot->AddComponent<ShotFeedback>();
    fb->gun = gun;
    if (eng::Transform* model = slot->transform().Find("Model")) fb->gunModel = model->gameObject();
    if (gun->bulletSpawnTransform)
      fb->flashLight = gun->bulletSpawnTransform->GetComponent<eng::PointLight>();
    fb->marks = marks;
    fb->hud = hud;
    // Slow, heavy guns kick harder than quick ones.
    fb->kickDegrees = std::clamp(0.6f + 4.0f / gun->fireRate, 0.8f, 3.0f);
    // At fireRate 4 the kick is 0.6 + 1 = 1.6 degrees and the push back 0.03 + 0.015 = 0.045. At
    // fireRate 1 the kick would be 4.6 and is held to 3.0, while the push back just reaches its
    // 0.09 limit.
    fb->kickBack = std::clamp(0.03f + 0.06f / gun->fireRate, 0.035f, 0.09f);
    // The slot's place in the holder is its gun's number.
    const int number = slot->transform().GetSiblingIndex();
    // The order of slots must match the gun table, or a gun gets another's smoke. A slot beyond
    // the table keeps the component's default size.
    if (number < guns::kGunCount) fb->smokeSize = guns::Guns()[std::size_t(number)].muzzleSmoke;
    fb->groundBurst = look.burst;
    fb->groundColor = look.ground;
    fb->echoSound = art::FindSound(look.echo);
    fb->impactSound = art::FindSound("bullet_hit");
    fb->killSound = art::FindSound("kill_confirm");
    fb->emptySound = art::FindSound("dry_click");
    fb->reloadDoneSound = art::FindSound("reload_done");
  }
}

}  // namespace shot_feedback
