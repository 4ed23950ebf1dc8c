#pragma once
// The renderer: an engine system whose Render phase draws the scene into the current OpenGL
// context (the game window's). It reads what the frame left behind: cameras by depth, the
// first active light and render settings, models, terrain, vegetation, effects, billboards,
// world-space canvases, then the scope overlay and screen-space canvases by sorting order.
// Without a current GL context it draws nothing, so headless runs never notice it.
#include <memory>

#include "platform/core/system.h"
#include "platform/visual/quality.h"

namespace eng {

class Engine;
class GlyphAtlas;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  long triangles = 0;
  long terrainTriangles = 0;
  long riggedTriangles = 0;
  int models = 0;  // model renderers drawn (after culling)
  int rigged = 0;  // of those, posed creatures
  int plants = 0;  // vegetation instances drawn
  int particles = 0;
  int uiItems = 0;
  double cpuMs = 0;                // time spent issuing the frame
  double effectsMs = 0;            // of that, the transient lights and the marks shots leave
  const char* quality = "medium";  // the quality level drawn with
  bool shadows = false;            // whether the sun's shadow map was drawn
  float scale = 1;                 // the 3-D view's resolution scale
};

class Renderer : public System {
 public:
  explicit Renderer(Engine& engine);
  ~Renderer() override;

  // Draws after every other system's Render (the UI layout is synced by then).
  int Order() const override { return 1000; }
  void Render() override;
  void SceneUnloading() override;
  void Shutdown() override;

  // Size of the drawable in pixels; the window sets it every frame. Unset (0), the current
  // GL viewport is used.
  void SetViewportSize(int width, int height);
  // Draws one frame now, outside the frame loop (tests, a first frame before the loop).
  void DrawFrame();
  // False until a GL context has been seen and the shaders built.
  bool ready() const;

  const RenderStats& stats() const;

  // Shadows, grass and the lowest resolution scale follow the quality level.
  void SetQuality(QualityLevel level);
  QualityLevel quality() const;
  // Lets the 3-D view's resolution drop while frames are slower than 60 a second (the game's
  // window); off, every frame is drawn at full size, as tests and screenshots expect.
  void SetDynamicResolution(bool on);
  // The scale drawn at while dynamic resolution is off (1 unless set; benches compare the
  // work of one scale).
  void SetFixedScale(float scale);
  GlyphAtlas& atlas();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
