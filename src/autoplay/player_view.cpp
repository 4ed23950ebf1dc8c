/*
 * Builds one PlayerView from the main camera, the physics scene and the UI objects. Look first
 * gathers the creatures with at least one visible body part, then tests the crosshair with a ray,
 * then reads the minimap and the panels by their object names. Without a main camera it returns an
 * empty view whose camera is null, so callers can tell that nothing was looked at. The angle
 * helpers share one convention, heading from +Z towards +X, and StartButtonOnScreen works on its
 * own.
 */
#include "autoplay/player_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/animation/animation.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/visual/camera.h"

namespace autoplay {
namespace {

using eng::GameObject;
using eng::Vec3;

// The radar's rim stands for 120 m, as its rings show.
constexpr float kRadarRimMetres = 120;
// The same rim in the blips' anchored units: a blip 55 units from the centre reads as 60 metres.
constexpr float kRadarRimUnits = 110;

GameObject* ParentOf(GameObject* o) {
  eng::Transform* p = o->transform().parent();
  return p ? p->gameObject() : nullptr;
}

bool Within(GameObject* o, GameObject* root) {
  for (; o; o = ParentOf(o))
    if (o == root) return true;
  return false;
}

// The creature roots a hit lands in: the topmost object carrying a creature tag.
GameObject* CreatureOf(GameObject* o) {
  // The climb goes on after the first match, so a tagged limb still gives the whole creature.
  GameObject* found = nullptr;
  for (; o; o = ParentOf(o))
    if (o->CompareTag("Carnivorous") || o->CompareTag("Herbivorous") || o->CompareTag("Pteranodon"))
      found = o;
  return found;
}

// A body lying in its death pose is no target.
bool LooksDead(GameObject* root) {
  auto* anim = root->GetComponent<eng::Animation>();
  if (!anim) anim = root->GetComponentInChildren<eng::Animation>();
  return anim && anim->pose().clip == "die";
}

// Collects active descendants tagged Flesh at any depth, parents before their children. An
// inactive object hides everything below it, and o itself is not added.
void BodyParts(GameObject* o, std::vector<GameObject*>& out) {
  for (GameObject* c : o->transform().children()) {
    if (!c->activeInHierarchy()) continue;
    if (c->CompareTag("Flesh")) out.push_back(c);
    BodyParts(c, out);
  }
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

GameObject* FindActive(eng::Engine& e, const char* name) {
  GameObject* o = e.Find(name);
  return o && o->activeInHierarchy() ? o : nullptr;
}

std::string ShownText(GameObject* o) {
  if (!o || !o->activeInHierarchy()) return "";
  auto* t = o->GetComponent<eng::Text>();
  return t && t->enabled() ? t->text : "";
}

}  // namespace

float HeadingOf(const Vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }

float ElevationOf(const Vec3& d) {
  float len = glm::length(d);
  return len > 0 ? glm::degrees(std::asin(std::clamp(d.y / len, -1.0f, 1.0f))) : 0;
}

// Gives the short way round. From 350 to 10 the sum is 200, so the result is 20; from 10 to 350 it
// is 880, which leaves 160 and gives -20. A half turn comes out as -180. The second line is needed
// because fmod keeps the sign of a negative sum.
float AngleDelta(float from, float to) {
  float d = std::fmod(to - from + 540.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

PlayerView Look(eng::Engine& e, float range) {
  PlayerView v;
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return v;
  v.camera = cam;
  v.eye = cam->transform().position();
  v.forward = glm::normalize(cam->transform().forward());
  const Vec3 right = glm::normalize(cam->transform().right());
  const Vec3 up = glm::normalize(cam->transform().up());
  const float halfV = glm::radians(cam->fieldOfView * 0.5f);
  const float aspect = float(eng::Screen::width()) / float(std::max(1, eng::Screen::height()));
  // Half the picture's height and width at depth 1. With a 60 degree field of view and a 16:9
  // screen they are about 0.58 and 1.03, so a part 10 metres ahead is in the picture up to 5.8
  // metres above or below the centre and 10.3 to either side.
  const float tanV = std::tan(halfV), tanH = tanV * aspect;

  for (const char* tag : {"Carnivorous", "Herbivorous", "Pteranodon"}) {
    for (GameObject* o : e.FindGameObjectsWithTag(tag)) {
      if (!o->activeInHierarchy() || o->destroying() || LooksDead(o)) continue;
      std::vector<GameObject*> parts;
      BodyParts(o, parts);
      if (parts.empty()) continue;  // nothing of it can be hit
      SeenCreature s;
      for (GameObject* p : parts) {
        Vec3 at = p->transform().position();
        // Inside the picture?
        Vec3 d = at - v.eye;
        float z = glm::dot(d, v.forward);
        if (z <= cam->nearClipPlane || z > cam->farClipPlane) continue;
        if (std::abs(glm::dot(d, right)) > z * tanH || std::abs(glm::dot(d, up)) > z * tanV) continue;
        // Not behind the ground, a rock or a tree?
        float dist = glm::length(d);
        eng::RaycastHit hit;
        // The ray goes half a metre past the part, so that it can reach the creature's own
        // collider. A ray that hits nothing, or first hits something within this creature, leaves
        // the part visible; another creature in front hides it.
        if (eng::Physics::Raycast(v.eye, d / dist, hit, dist + 0.5f) && hit.collider &&
            !Within(hit.collider->gameObject(), o))
          continue;
        s.parts.push_back(at);
      }
      if (s.parts.empty()) continue;
      // The middle of the body first: the part nearest the parts' average.
      Vec3 mean{0, 0, 0};
      for (auto& p : s.parts) mean += p;
      mean /= float(s.parts.size());
      // The order is kept in parts, so later entries are second choices further from the middle.
      std::sort(s.parts.begin(), s.parts.end(),
                [&](const Vec3& a, const Vec3& b) { return glm::length(a - mean) < glm::length(b - mean); });
      s.root = o;
      s.kind = o->CompareTag("Pteranodon") ? "Pteranodon" : o->name;
      s.aimPoint = s.parts.front();
      s.distance = glm::length(s.aimPoint - v.eye);
      s.biter = o->CompareTag("Carnivorous");
      s.flyer = o->CompareTag("Pteranodon");
      v.creatures.push_back(std::move(s));
    }
  }

  eng::RaycastHit hit;
  // Only the crosshair is limited by range: a creature beyond it is still listed above, but does
  // not count as under the crosshair.
  if (eng::Physics::Raycast(v.eye, v.forward, hit, range) && hit.collider) {
    GameObject* h = hit.collider->gameObject();
    GameObject* c = CreatureOf(h);
    // The hit object itself must be Flesh; touching another collider of a live creature is not
    // enough.
    v.crosshairOnCreature = h->CompareTag("Flesh") && c && !LooksDead(c);
    v.crosshairDistance = hit.distance;
  }

  if (GameObject* map = FindActive(e, "Minimap"))
    for (GameObject* b : map->transform().children()) {
      if (b->name != "blips") continue;
      for (GameObject* blip : b->transform().children()) {
        auto* img = blip->GetComponent<eng::Image>();
        auto* rt = blip->GetComponent<eng::RectTransform>();
        if (!img || !rt || !img->enabled() || !blip->activeInHierarchy()) continue;
        eng::Vec2 p = rt->anchoredPosition;
        // x comes before y in atan2, so straight up on the map is 0 degrees and right is 90.
        v.blips.push_back(
            {glm::degrees(std::atan2(p.x, p.y)), glm::length(p) / kRadarRimUnits * kRadarRimMetres});
      }
    }

  v.scoped = FindActive(e, "crossHairZoom") != nullptr;
  v.onFoot = FindActive(e, "btnJoyStick") != nullptr;
  v.hurt = FindActive(e, "PainUI") != nullptr;
  v.rival = FindActive(e, "AIKilledDinosObject") != nullptr;
  v.targetText = ShownText(e.Find("killCount")) + " " + ShownText(e.Find("totalDinos"));
  return v;
}

GameObject* StartButtonOnScreen(eng::Engine& e) {
  for (eng::Button* b : e.FindObjectsOfType<eng::Button>()) {
    if (!b->CanBePressed()) continue;
    std::string said = Lower(b->gameObject()->name);
    if (auto* label = b->gameObject()->GetComponentInChildren<eng::Text>()) said += " " + Lower(label->text);
    // This must come first, because "restart" also contains "start" and would pass the next test.
    if (said.find("restart") != std::string::npos) continue;
    if (said.find("start") != std::string::npos || said.find("resume") != std::string::npos ||
        said.find("开始") != std::string::npos)
      return b->gameObject();
  }
  return nullptr;
}

}  // namespace autoplay
