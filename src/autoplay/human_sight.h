#pragma once
// What a person notices on screen. A creature counts as seen when the renderer would draw it
// (its model's sphere in the view and not lost in the fog, by the renderer's own rules), it is
// big enough on screen to catch the eye, and some of its body shows past everything in front of
// it: the ground and rocks (their colliders), the plants of the vegetation groups, and every
// other model, the Safari Escape chaser included.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "autoplay/player_view.h"

namespace autoplay {

struct Occluder {
  eng::Vec3 centre{0, 0, 0};
  float radius = 0;
  const eng::GameObject* owner = nullptr;  // the model's creature root (a creature hides not itself)
};

// Whether the straight line from `eye` to `point` passes through the sphere, between the two.
bool Blocks(const Occluder& o, const eng::Vec3& eye, const eng::Vec3& point);

class HumanSight {
 public:
  // Drops from `v` the creatures a person would not see and, of the others, the body parts
  // hidden behind something; the parts left are the ones a person can aim at.
  void Filter(eng::Engine& e, PlayerView& v);

  // The plants' and models' spheres of the last Filter (tests and the trace).
  const std::vector<Occluder>& occluders() const { return occluders_; }

 private:
  void Gather(eng::Engine& e, const eng::Vec3& eye);
  struct PlantCache {
    int version = -1;
    eng::Vec3 position{0, 0, 0};
    std::vector<Occluder> spheres;
  };
  std::unordered_map<std::uint64_t, PlantCache> plants_;
  std::vector<Occluder> occluders_;
};

}  // namespace autoplay
