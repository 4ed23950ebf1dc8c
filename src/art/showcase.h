#pragma once
// A scene for looking at the models: every creature kind and every gun on a turntable with its
// name.
#include <string>

#include "platform/core/component.h"

namespace eng {
class Engine;
}

namespace art {

// Moves the showcase camera between pages: 0 all creatures, 1 all guns, then one page per
// creature and per gun. Keys: Right/Space next, Left previous; or autoAdvance seconds.
class ShowcaseDirector : public eng::Component {
  ENG_COMPONENT(ShowcaseDirector)
 public:
  int page = 0;
  float autoAdvance = 0;  // seconds per page; 0 = keys only

  static int PageCount();
  // The title shown for a page.
  static std::string PageTitle(int page);
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override {
    v.Visit("page", page);
    v.Visit("autoAdvance", autoAdvance);
  }

 private:
  void Place();
  int placed_ = -1;
  double shown_ = 0;
};

// Builds the showcase into the current scene.
void BuildShowcaseScene(eng::Engine& engine);

}  // namespace art
