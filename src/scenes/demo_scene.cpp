/*
 * Builds a trial scene with a camera and an object that turns by an angle scaled with frame time,
 * so 45 degrees a second takes 8 seconds a turn at any frame rate.
 */
#include "scenes/demo_scene.h"

#include "platform/visual/camera.h"

namespace game {

void DemoSpinner::OnUpdate() {
  transform().Rotate(eng::kUp, degreesPerSecond * float(eng::Time().deltaTime));
  ++framesSeen;
}

void BuildDemoScene(eng::Engine& engine) {
  auto* cam = engine.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().localPosition = {0, 2, -6};
  cam->AddComponent<eng::Camera>();
  auto* spinner = engine.CreateObject("Spinner");
  spinner->AddComponent<DemoSpinner>();
}

}  // namespace game
