/*
 * Picks which lane the chaser's target point sits in, by comparing angles seen from the player's
 * seat. Each update gathers the positions of live creatures, scores the lanes with Clearance in
 * world space, and writes the winner as a local position under the jeep. The lane index carries
 * over between frames, which lets the current lane be favoured.
 */
#include "creatures/chaser_lane.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "weapons/character_damage.h"

namespace {

std::vector<eng::Vec3> LiveCreatures(eng::Engine& e) {
  std::vector<eng::Vec3> out;
  for (const char* tag : {"Carnivorous", "Herbivorous", "Pteranodon"})
    for (eng::GameObject* o : e.FindGameObjectsWithTag(tag)) {
      if (!o->activeInHierarchy()) continue;
      auto* hp = o->GetComponent<CharacterDamage>();
      // A creature without a CharacterDamage component counts as alive.
      if (hp && hp->die) continue;
      out.push_back(o->transform().position());
    }
  return out;
}

}  // namespace

// Takes world positions. Creatures closer than 70% of the lane's distance are ignored: for a lane
// 10 units away, one at 6 is skipped and one at 8 counts.
float ChaserLane::Clearance(const eng::Vec3& laneAt, const std::vector<eng::Vec3>& creatures) const {
  const eng::Vec3 eye = seat ? seat->transform().position() : transform().position();
  const eng::Vec3 toLane = laneAt - eye;
  const float laneDistance = glm::length(toLane);
  float clear = 180;
  for (const eng::Vec3& c : creatures) {
    const eng::Vec3 toCreature = c - eye;
    // One nearer than the lane is in front of the chaser, never behind it.
    if (glm::length(toCreature) < laneDistance * 0.7f || laneDistance <= 0) continue;
    const float cosine = glm::dot(toLane, toCreature) / (laneDistance * glm::length(toCreature));
    // Rounding can push the cosine just past 1, where acos would return NaN.
    clear = std::min(clear, glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))));
  }
  return clear;
}

void ChaserLane::OnStart() {
  if (!lanes.empty())
    transform().localPosition = lanes[std::size_t(std::clamp(lane, 0, int(lanes.size()) - 1))];
}

void ChaserLane::OnUpdate() {
  eng::Transform* jeep = transform().parent();
  if (lanes.empty() || !jeep) return;
  const std::vector<eng::Vec3> creatures = LiveCreatures(engine());
  lane = std::clamp(lane, 0, int(lanes.size()) - 1);
  // The margin stops the chaser flitting between similar lanes: if the current one has 20 degrees
  // and the margin is 10, another needs more than 30.
  float best = Clearance(jeep->TransformPoint(lanes[std::size_t(lane)]), creatures) + switchMargin;
  for (int k = 0; k < int(lanes.size()); ++k) {
    const float clear = Clearance(jeep->TransformPoint(lanes[std::size_t(k)]), creatures);
    if (clear > best) {
      best = clear;
      lane = k;
    }
  }
  transform().localPosition = lanes[std::size_t(lane)];
}

void ChaserLane::VisitFields(eng::FieldVisitor& v) {
  v.Visit("seat", seat);
  v.Visit("switchMargin", switchMargin);
  v.Visit("lane", lane);
}
