/*
 * Turns the creatures now hunting the player into arrows, a growl and a flash. Each late update
 * collects the enabled WayPointScripts that report hunting and hands that list to the markers and
 * the growl, while the flash needs to know just whether one of them is biting. BearingOf serves
 * both arrows and sound. The list is kept in hunting_ so that the next frame can tell a new hunter
 * from a known one.
 */
#include "creatures/attack_warning.h"

#include <algorithm>
#include <cmath>

#include "creatures/way_point_script.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/visual/camera.h"

namespace {

constexpr float kDegrees = 57.2957795f;

}  // namespace

void AttackWarning::VisitFields(eng::FieldVisitor& v) {
  v.Visit("markers", markers);
  v.Visit("flash", flash);
  v.Visit("flashSeconds", flashSeconds);
  v.Visit("flashAlpha", flashAlpha);
  v.Visit("growlSource", growlSource);
  bool flashed = flashed_;  // read only
  v.Visit("flashed", flashed);
}

AttackWarning::Bearing AttackWarning::BearingOf(const eng::Transform& camera, float verticalFov, float aspect,
                                                const eng::Vec3& point) {
  // Undoing the camera's rotation gives the offset in its own axes: x to the right, y up, z ahead.
  eng::Vec3 local = glm::inverse(camera.rotation()) * (point - camera.position());
  Bearing b;
  // With x first, straight ahead is 0; a point at x = 1, z = 0 gives 90, and x = -1, z = 0 gives
  // -90.
  b.degrees = std::atan2(local.x, local.z) * kDegrees;
  float tanV = std::tan(verticalFov * 0.5f / kDegrees);
  // Half the view's height at depth z is z * tanV: about 5.8 at depth 10 with a 60 degree field.
  // Depth must be positive, or points behind the camera could pass.
  b.inView = local.z > 0 && std::abs(local.y) < local.z * tanV && std::abs(local.x) < local.z * tanV * aspect;
  return b;
}

void AttackWarning::OnLateUpdate() {
  eng::CatchAll([&] {
    std::vector<WayPointScript*> hunters;
    bool bitten = false;
    for (WayPointScript* w : engine().FindObjectsOfType<WayPointScript>()) {
      if (!w->enabled() || !w->Hunting()) continue;
      hunters.push_back(w);
      bitten = bitten || w->Biting();
    }
    PlaceMarkers(hunters);
    Growl(hunters);
    Flash(bitten);
    // Must come after Growl, which compares against the previous frame's list; stored earlier,
    // every hunter would already be known.
    hunting_.assign(hunters.begin(), hunters.end());
  });
}

void AttackWarning::PlaceMarkers(const std::vector<WayPointScript*>& hunters) {
  eng::Camera* cam = eng::Camera::main();
  auto& in = engine().Service<eng::InputSystem>();
  float aspect = in.screenHeight() > 0 ? float(in.screenWidth()) / float(in.screenHeight()) : 16.0f / 9;
  std::size_t used = 0;
  for (WayPointScript* w : hunters) {
    if (!cam || used >= markers.size()) break;
    Bearing b = BearingOf(cam->transform(), cam->fieldOfView, aspect, w->transform().position());
    if (b.inView) continue;
    eng::RectTransform* m = markers[used].get();
    if (!m) continue;
    float a = b.degrees / kDegrees;
    // Bearing 0 lands at the top of the ellipse, 90 at its right end: (760, 0) with the default
    // edge.
    m->anchoredPosition = {std::sin(a) * edge.x, std::cos(a) * edge.y};
    // At bearing 90 this turns the downward sprite by 90 degrees counterclockwise, so it points
    // right.
    m->transform().SetLocalEulerAngles({0, 0, 180 - b.degrees});  // out towards the creature
    m->gameObject()->SetActive(true);
    ++used;
  }
  for (std::size_t i = used; i < markers.size(); ++i)
    if (markers[i]) markers[i]->gameObject()->SetActive(false);
}

void AttackWarning::Growl(const std::vector<WayPointScript*>& hunters) {
  eng::Camera* cam = eng::Camera::main();
  eng::AudioClipPtr clip = eng::SoundBank::Find(growl);
  if (!cam || !growlSource || !clip) return;
  for (WayPointScript* w : hunters) {
    bool known = std::any_of(hunting_.begin(), hunting_.end(), [&](auto& r) { return r.get() == w; });
    if (known) continue;
    // A new hunter growls from its side of the player's head.
    float a = BearingOf(cam->transform(), cam->fieldOfView, 1, w->transform().position()).degrees / kDegrees;
    // The sine pans fully right at 90 and fully left at -90; ahead and behind both sound centred.
    growlSource->panStereo = std::sin(a);
    growlSource->PlayOneShot(clip);
    break;  // one growl a frame: a pack starting together is one sound, not a wall of them
  }
}

void AttackWarning::Flash(bool bitten) {
  if (bitten && !flashed_) {
    flashed_ = true;
    flashLeft_ = flashSeconds;
  }
  // Unscaled time lets the flash fade at its normal pace while game time is slowed or stopped.
  flashLeft_ = std::max(0.0, flashLeft_ - engine().time().unscaledDeltaTime);
  // Fades linearly: with the defaults, 0.75 of 1.5 seconds left gives 0.35. A zero duration gives
  // no flash and avoids dividing by zero.
  float alpha = flashSeconds > 0 ? flashAlpha * float(flashLeft_ / flashSeconds) : 0;
  for (auto& bar : flash)
    if (eng::Image* img = bar.get()) {
      img->color.a = alpha;
      img->gameObject()->SetActive(alpha > 0);
    }
}
