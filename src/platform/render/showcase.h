#pragma once
// Scenes for looking at the models: every creature kind and every gun on a turntable with its
// name, and a gameplay-sized preview (terrain, vegetation, thirty creatures, the held gun).
#include <string>

#include "platform/core/component.h"

namespace eng {

class Engine;

// Moves the showcase camera between pages: 0 all creatures, 1 all guns, then one page per
// creature and per gun. Keys: Right/Space next, Left previous; or autoAdvance seconds.
class ShowcaseDirector : public Component {
  ENG_COMPONENT(ShowcaseDirector)
 public:
  int page = 0;
  float autoAdvance = 0;  // seconds per page; 0 = keys only

  static int PageCount();
  // The title shown for a page.
  static std::string PageTitle(int page);
  void OnUpdate() override;
  void VisitFields(FieldVisitor& v) override {
    v.Visit("page", page);
    v.Visit("autoAdvance", autoAdvance);
  }

 private:
  void Place();
  int placed_ = -1;
  double shown_ = 0;
};

// Builds the showcase into the current scene.
void BuildShowcaseScene(Engine& engine);

// A walker for the preview: circles its start point playing "walk" or "run".
class PreviewWalker : public Component {
  ENG_COMPONENT(PreviewWalker)
 public:
  float radius = 8;
  float speed = 2;  // metres per second
  float phase = 0;
  std::string clip = "walk";
  float clipSeconds = 1.1f;  // seconds per loop of the clip
  void OnUpdate() override;
  void VisitFields(FieldVisitor& v) override {
    v.Visit("radius", radius);
    v.Visit("speed", speed);
    v.Visit("clip", clip);
  }

 private:
  Vec3 centre_{0};
  bool started_ = false;
  bool groundStarted_ = false;
  float groundOffset_ = 0;
  double t_ = 0;
};

// A gameplay-like view of an environment ("jungle day", ...) with `creatures` creatures,
// vegetation, rocks, water, the jeep, a floating health bar and the held gun.
void BuildGameplayPreviewScene(Engine& engine, const std::string& environment, int creatures = 30);

}  // namespace eng
