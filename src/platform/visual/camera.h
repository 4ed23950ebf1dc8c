#pragma once
// A camera: where the world is drawn from. The renderer draws every enabled camera on an
// active object, lowest depth first (the gun camera draws over the world camera).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Camera : public Component {
  ENG_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000;
  float depth = 0;              // draw order: higher draws later, over lower
  bool clearDepthOnly = false;  // true for overlay cameras such as the gun camera
  Vec4 backgroundColor{0.45f, 0.6f, 0.8f, 1};
  int cullingMask = ~0;  // layers drawn
  // Where on the screen it draws: x, y (bottom-left), width, height as fractions of the screen.
  Vec4 viewportRect{0, 0, 1, 1};
  // Drawn after the screen-space UI, over it (a 3-D picture inside a menu panel)...
  bool overUi = false;
  // ... but only over canvases up to this sorting order: popups above stay on top of it.
  int overUiSortingOrder = 0;
  // Turns the drawn view only, after the transform (a recoil kick): aim and rays keep the
  // transform's own direction.
  Quat viewKick{1, 0, 0, 0};

  // The enabled camera tagged "MainCamera" on an active object, else the first enabled one
  // (first made). Looks only at the cameras that are on: a scene's hidden objects cost nothing.
  static Camera* main();
  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  void VisitFields(FieldVisitor& v) override {
    v.Visit("fieldOfView", fieldOfView);
    v.Visit("nearClipPlane", nearClipPlane);
    v.Visit("farClipPlane", farClipPlane);
    v.Visit("depth", depth);
    v.Visit("clearDepthOnly", clearDepthOnly);
    v.Visit("cullingMask", cullingMask);
    v.Visit("viewportRect", viewportRect);
    v.Visit("overUi", overUi);
    v.Visit("overUiSortingOrder", overUiSortingOrder);
  }

 private:
  unsigned long made_ = NextMade();  // the order cameras were made in, for "first"
  static unsigned long NextMade();
};

}  // namespace eng
