// The devices' door into the engine: a tap sees every event before it lands, a resize sizes
// the screen, focus loss pauses and lets go of what was held.
#include "platform/ui/device_input.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace {

using eng::DeviceEvent;
using K = DeviceEvent::Kind;

TEST(DeviceInput, TheTapSeesEachEventAsItIsApplied) {
  eng::Engine engine;
  auto& door = engine.Service<eng::DeviceInput>();
  auto& in = engine.Service<eng::InputSystem>();
  std::vector<K> seen;
  door.SetTap([&](const DeviceEvent& e) {
    // Before it lands: a resize has not sized the screen yet.
    if (e.kind == K::Resized) {
      EXPECT_EQ(in.screenWidth(), 1920);
    }
    seen.push_back(e.kind);
  });

  DeviceEvent resize{.kind = K::Resized};
  resize.width = 800, resize.height = 600;
  door.Apply(resize);
  EXPECT_EQ(in.screenWidth(), 800);
  EXPECT_EQ(in.screenHeight(), 600);

  DeviceEvent key{.kind = K::Key, .key = eng::Key::W, .down = true};
  door.Apply(key);
  engine.Frame(1.0 / 60);
  EXPECT_GT(in.GetAxis("Vertical"), 0);

  door.Apply({.kind = K::FocusLost});
  EXPECT_TRUE(engine.appPaused());
  engine.Frame(1.0 / 60);
  EXPECT_EQ(in.GetAxis("Vertical"), 0) << "focus loss lets go of W";
  door.Apply({.kind = K::FocusGained});
  EXPECT_FALSE(engine.appPaused());

  door.SetTap(nullptr);
  door.Apply({.kind = K::Quit});
  EXPECT_EQ(seen, (std::vector<K>{K::Resized, K::Key, K::FocusLost, K::FocusGained}));
}

}  // namespace
