#pragma once
// A tiny UI scene: one screen-space canvas at the 1920x1080 reference, and helpers to put
// panels and buttons on it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace ui_test {

using eng::Vec2;

struct UiTest : ::testing::Test {
  eng::Engine engine;
  eng::InputSystem& input = engine.Service<eng::InputSystem>();
  eng::EventSystem& events = engine.Service<eng::EventSystem>();
  eng::GameObject* canvas = MakeCanvas("Canvas", 0);

  eng::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* o = engine.CreateObject(name);
    o->AddComponent<eng::RectTransform>();
    o->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
    return o;
  }
  // An image-backed rectangle whose anchor and pivot are both `anchor`.
  eng::GameObject* Panel(const std::string& name, eng::GameObject* parent, Vec2 anchor, Vec2 offset,
                         Vec2 size) {
    auto* o = engine.CreateObject(name, parent);
    eng::RectOf(o).Place(anchor, offset, size);
    o->AddComponent<eng::Image>();
    return o;
  }
  // A button centred at `center` (reference pixels from the bottom-left) that counts clicks.
  eng::Button* MakeButton(const std::string& name, eng::GameObject* parent, Vec2 center, Vec2 size,
                          int* clicks = nullptr) {
    auto* o = Panel(name, parent, {0, 0}, center - size * 0.5f, size);
    auto* b = o->AddComponent<eng::Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  void Tap(Vec2 p, int pointer = 0) {
    events.PointerDown(p, pointer);
    events.PointerUp(p, pointer);
  }
  void Frame() { engine.Frame(1.0 / 60); }
};

inline void ExpectRect(const eng::Rect& r, float x, float y, float w, float h, float tol = 0.01f) {
  EXPECT_NEAR(r.x, x, tol);
  EXPECT_NEAR(r.y, y, tol);
  EXPECT_NEAR(r.width, w, tol);
  EXPECT_NEAR(r.height, h, tol);
}

}  // namespace ui_test
