/*
 * One hidden window is opened per test suite and shared by its tests, while the engine and the
 * pixel copy are fresh for each test. A test builds a scene, calls Draw to run one frame and copy
 * it out, then samples that copy. The copy holds the last drawn frame only, so a change to the
 * scene needs another Draw before it can be checked.
 */
#pragma once
// Frames drawn into an offscreen GL context and read back. Tests skip where no context can be
// made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/visual/camera.h"
#include "platform/visual/model_renderer.h"

namespace render_test {

using eng::Vec3;
using eng::Vec4;

constexpr int kW = 320, kH = 180;
const Vec4 kClear{0.2f, 0.3f, 0.4f, 1};

class RenderTest : public ::testing::Test {
 protected:
  inline static eng::GameWindow* window = nullptr;
  inline static std::string why;

  static void SetUpTestSuite() {
    // Without an X display SDL gets its offscreen driver; the final 0 keeps a driver the
    // environment already names.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window = new eng::GameWindow;
    eng::WindowOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    if (!window->Open(o)) {
      // The message is copied before the window is deleted; the null pointer then makes SetUp skip
      // each test.
      why = window->error();
      delete window;
      window = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }
  void SetUp() override {
    if (!window) GTEST_SKIP() << "no GL context: " << why;
  }

  eng::Engine engine;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;

  eng::Camera* MakeCamera(Vec3 pos = {0, 1.5f, -6}, Vec3 lookAt = {0, 1.5f, 0}) {
    auto* o = engine.CreateObject("Main Camera");
    o->tag = "MainCamera";
    o->transform().localPosition = pos;
    o->transform().LookAt(lookAt);
    auto* c = o->AddComponent<eng::Camera>();
    c->backgroundColor = kClear;
    return c;
  }
  eng::ModelRenderer* Model(const std::string& kind, Vec3 pos, Vec4 color = {1, 1, 1, 1}, float scale = 1) {
    auto* o = engine.CreateObject(kind);
    o->transform().localPosition = pos;
    o->transform().localScale = Vec3(scale);
    auto* r = o->AddComponent<eng::ModelRenderer>();
    r->model = kind;
    r->color = color;
    return r;
  }
  void Draw() {
    auto& r = engine.Service<eng::Renderer>();
    window->PumpEvents(engine);
    r.SetViewportSize(window->width(), window->height());
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(r.ready());
    // The pixels are read before Present, since a buffer swap may leave the back buffer undefined.
    ASSERT_TRUE(window->ReadPixels(px, w, h));
    window->Present();
  }
  // Pixel colour in 0..1, y from the top.
  Vec3 At(int x, int y) const {
    const std::uint8_t* p = &px[(std::size_t(y) * w + x) * 4];
    return Vec3(p[0], p[1], p[2]) / 255.f;
  }
  // Straight-line distance over the three channels: 4 of 255 levels off in each gives 0.027 and
  // passes, 5 gives 0.034 and fails.
  static bool Near(Vec3 a, Vec3 b, float tol = 0.03f) { return glm::length(a - b) < tol; }
  // Pixels in a rectangle that differ from a colour.
  int Differ(int x0, int y0, int x1, int y1, Vec3 c, float tol = 0.06f) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += !Near(At(x, y), c, tol);
    return n;
  }
  // The predicate is a plain function pointer, so a lambda passed here must capture nothing.
  int Count(int x0, int y0, int x1, int y1, bool (*pred)(Vec3)) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y));
    return n;
  }
};

}  // namespace render_test
