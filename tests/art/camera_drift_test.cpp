#include "art/camera_drift.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

// The menu's camera drifts around where the scene put it, never off it, and never stands still.
TEST(CameraDrift, SwaysAroundItsRestPlaceWithinItsReachAndKeepsMoving) {
  eng::Engine engine;
  auto* cam = engine.CreateObject("Main Camera");
  const eng::Vec3 rest{0, 3, -4};
  cam->transform().localPosition = rest;
  cam->transform().localRotation = eng::Euler(8, 0, 0);
  auto* drift = cam->AddComponent<art::CameraDrift>();
  float farthest = 0, moved = 0;
  eng::Vec3 last = rest;
  for (int i = 0; i < 60 * 60; ++i) {  // a minute at 60 frames a second
    engine.Frame(1.0 / 60);
    eng::Vec3 d = cam->transform().localPosition - rest;
    EXPECT_LE(std::abs(d.x), drift->sway.x + 1e-4f);
    EXPECT_LE(std::abs(d.y), drift->sway.y + 1e-4f);
    EXPECT_LE(std::abs(d.z), drift->sway.z + 1e-4f);
    farthest = std::max(farthest, glm::length(d));
    moved += glm::length(cam->transform().localPosition - last);
    last = cam->transform().localPosition;
  }
  EXPECT_GT(farthest, drift->sway.x * 0.8f);
  EXPECT_GT(moved, 2.f);
  // Slow enough to read as a drift: well under a metre in any second.
  EXPECT_LT(moved / 60, 0.5f);
  // The pitch the scene gave it is kept; only the heading turns, by at most its reach.
  eng::Vec3 fwd = cam->transform().localRotation * eng::Vec3(0, 0, 1);
  eng::Vec3 restFwd = eng::Euler(8, 0, 0) * eng::Vec3(0, 0, 1);
  EXPECT_NEAR(fwd.y, restFwd.y, 0.02f);
  EXPECT_LE(std::acos(std::clamp(glm::dot(glm::normalize(eng::Vec3(fwd.x, 0, fwd.z)),
                                          glm::normalize(eng::Vec3(restFwd.x, 0, restFwd.z))),
                                 -1.f, 1.f)),
            glm::radians(drift->turn) + 1e-3f);
}

}  // namespace
