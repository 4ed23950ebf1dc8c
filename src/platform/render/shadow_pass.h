#pragma once
// The sun's (or moon's) shadow map: a depth texture seen from the light over the part of the
// world in front of the camera, compared with hardware filtering and a few taps for soft edges.
#include "platform/render/gl_common.h"

namespace eng {

// Where the light looks from for one frame.
struct ShadowView {
  Mat4 viewProj{1};  // world to the light's clip space
  Mat4 lookup{1};    // world to shadow-map texture space (0..1 and depth)
  Vec3 centre{0};    // middle of the covered ground
  float radius = 0;  // half the covered width, metres
  float texel = 0;   // metres per shadow-map texel
};

// Fits the light's box around a point ahead of the eye, snapped to whole texels so the
// shadows' edges stay still while the camera turns and walks.
ShadowView FitShadowView(const Vec3& eye, const Vec3& forward, const Vec3& lightDir, float radius,
                         int mapSize);

class ShadowMap {
 public:
  ~ShadowMap();
  // Makes (or remakes) the depth target; false when the driver refuses it.
  bool Ensure(int size);
  // Binds the target for drawing the casters; End restores the previous framebuffer.
  void Begin();
  void End();
  GLuint texture() const { return depth_; }
  int size() const { return size_; }
  void Release();

 private:
  GLuint fbo_ = 0, depth_ = 0;
  int size_ = 0;
  GLint previous_ = 0;
  GLint viewport_[4] = {0, 0, 0, 0};
};

}  // namespace eng
