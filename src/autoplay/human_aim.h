#pragma once
// How a person's hand and eye move the view: a reaction time before a new target is followed,
// turns that peak near 300 degrees a second and slow down on the way in, an overshoot and its
// correction, and an aim that wanders by more for far and fast targets and by less through a
// steady scope. Draws from its own random source, seeded per run, so a run repeats exactly and
// the game's own random numbers are left as they are.
#include <cstdint>
#include <random>

namespace autoplay {

struct HumanLimits {
  float reactionMin = 0.25f, reactionMax = 0.40f;    // seconds from first sight to the first move
  float peakTurn = 300;                              // degrees a second
  float approachRate = 7;                            // 1/s: how fast the remaining angle closes
  float overshootMin = 0.04f, overshootMax = 0.14f;  // share of a long turn carried past
  float wanderSeconds = 0.45f;                       // how long one aim error lasts
  float errorBase = 0.12f;                           // degrees of aim error at rest
  float errorPerMetre = 0.006f;
  float errorPerTurnSpeed = 0.05f;             // degrees per degree a second of target motion
  float steadyScope = 0.4f;                    // scoped and standing: the error shrinks
  float onTarget = 0.45f;                      // degrees: "the crosshair is on it"
  float shotGapMin = 0.5f, shotGapMax = 0.9f;  // seconds between two presses of fire
  float steadyMin = 0.25f, steadyMax = 0.6f;   // seconds on target before the finger presses
};

class HumanAim {
 public:
  explicit HumanAim(std::uint64_t seed, HumanLimits l = {}) : l_(l), rng_(seed ^ 0x9e3779b97f4a7c15ull) {}

  // A new target: the eye has to find it before the hand moves.
  void NewTarget(float errH, float errE);
  // Degrees per second to turn this frame (heading, elevation) towards a target `errH`/`errE`
  // degrees away that drifts across the view at `driftH`/`driftE` degrees a second. Seconds
  // since the last call in `dt`.
  struct Turn {
    float h = 0, e = 0;
  };
  Turn Follow(float errH, float errE, float driftH, float driftE, float distance, bool scopedStill, float dt);
  // Whether the person presses fire now: the crosshair looks on the target and the view has
  // come to rest, and the last shot is a moment ago.
  // `bodyDegrees`: how wide the target looks; a person fires when the crosshair seems on its body.
  bool Fire(float errH, float errE, float dt, float bodyDegrees = 0);
  bool reacting() const { return reactLeft_ > 0; }

  // The current aim error (degrees), added to where the target is.
  float offH() const { return offH_; }
  float offE() const { return offE_; }

 private:
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
  float Normal() { return std::normal_distribution<float>(0, 1)(rng_); }
  HumanLimits l_;
  std::mt19937_64 rng_;
  float reactLeft_ = 0;
  float overH_ = 0, overE_ = 0;  // the overshoot still carried
  float offH_ = 0, offE_ = 0;
  float lastTurn_ = 0;
  float restFor_ = 0, sinceShot_ = 10, gap_ = 0.5f, steady_ = 0.4f;
};

}  // namespace autoplay
