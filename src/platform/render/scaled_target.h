#pragma once
// An off-screen colour and depth target for drawing the 3-D view below the window's
// resolution; it is stretched onto the window before the UI, which stays sharp.
#include "platform/render/gl_common.h"

namespace eng {

class ScaledTarget {
 public:
  // Draws the next frames w x h into a target of (at least) capacityW x capacityH, made once
  // for the window's size: the scale steps then draw into a corner of it instead of making
  // and freeing a target at every step. False when refused.
  bool Ensure(int w, int h, int capacityW, int capacityH);
  // Draws into the target; Present stretches it onto the framebuffer that was bound before.
  void Begin();
  void Present(int windowW, int windowH);
  void Release();
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int w_ = 0, h_ = 0;        // the part drawn this frame
  int capW_ = 0, capH_ = 0;  // the buffers' size
  GLint previous_ = 0;
};

}  // namespace eng
