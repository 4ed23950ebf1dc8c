#pragma once
// Short-lived effects: muzzle flash, blood, bullet impact, dust and smoke. An effect plays when
// its object is enabled (a spawned template, a re-activated muzzle flash) or on Play(), and its
// sprites are a pure function of its age, so slow motion slows them too.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class ParticleEffect : public Component {
  ENG_COMPONENT(ParticleEffect)
 public:
  std::string effect = "impact";  // "muzzle_flash", "blood", "impact", "dust", "smoke", "sparks"
  float duration = 0;             // seconds; 0 = the effect's own length
  float size = 1;                 // scale of the whole effect
  bool playOnEnable = true;
  bool loop = false;
  int seed = 0;

  void Play();
  void Stop();
  bool playing() const;
  // Game seconds since Play (loops wrap), or -1 when not playing.
  float age() const;
  float length() const;

  void OnEnable() override {
    if (playOnEnable) Play();
  }
  void VisitFields(FieldVisitor& v) override {
    v.Visit("effect", effect);
    v.Visit("duration", duration);
    v.Visit("size", size);
    v.Visit("playOnEnable", playOnEnable);
    v.Visit("loop", loop);
    v.Visit("seed", seed);
  }

 private:
  double start_ = -1;
};

// One sprite of an effect, in the effect's local space (+Z is the way it sprays: the surface
// normal for blood and impacts, the barrel for a flash).
struct Particle {
  Vec3 position;
  float size;
  Vec4 color;
  bool additive;  // glows (flash, sparks) rather than covers (blood, dust)
};

// Repeatable noise in 0..1 for sprite number i, property k and an effect's seed.
float EffectNoise(int i, int k, int seed);
// Own length of an effect kind in seconds.
float EffectLength(const std::string& effect);
// The sprites of an effect at an age (seconds since it started).
void EvaluateEffect(const std::string& effect, float age, int seed, float size, std::vector<Particle>& out);

}  // namespace eng
