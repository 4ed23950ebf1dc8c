#pragma once
// A gameplay-sized preview of the art (terrain, vegetation, thirty creatures, the held gun),
// for looking at an environment and for measuring the renderer.
#include <string>

#include "platform/core/component.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace art {

// A walker for the preview: circles its start point playing "walk" or "run".
class PreviewWalker : public eng::Component {
  ENG_COMPONENT(PreviewWalker)
 public:
  float radius = 8;
  float speed = 2;  // metres per second
  float phase = 0;
  std::string clip = "walk";
  float clipSeconds = 1.1f;  // seconds per loop of the clip
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override {
    v.Visit("radius", radius);
    v.Visit("speed", speed);
    v.Visit("clip", clip);
  }

 private:
  eng::Vec3 centre_{0};
  bool started_ = false;
  bool groundStarted_ = false;
  float groundOffset_ = 0;
  double t_ = 0;
};

// A gameplay-like view of an environment ("jungle day", ...) with `creatures` creatures,
// vegetation, rocks, water, the jeep, a floating health bar and the held gun.
void BuildGameplayPreviewScene(eng::Engine& engine, const std::string& environment, int creatures = 30);

// The environment's render settings and its sun, as objects "RenderSettings" and "Sun".
eng::GameObject* AddSunAndSky(eng::Engine& engine, const std::string& environment);

}  // namespace art
