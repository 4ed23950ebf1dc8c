#pragma once
// An off-screen colour and depth target for drawing the 3-D view below the window's
// resolution; it is stretched onto the window before the UI, which stays sharp.
#include "platform/render/gl_common.h"

namespace eng {

class ScaledTarget {
 public:
  // Makes the target w x h (remade only when the size changes); false when refused.
  bool Ensure(int w, int h);
  // Draws into the target; Present stretches it onto the framebuffer that was bound before.
  void Begin();
  void Present(int windowW, int windowH);
  void Release();
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0;
  GLint previous_ = 0;
};

}  // namespace eng
