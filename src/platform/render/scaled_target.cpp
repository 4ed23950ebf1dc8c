/*
 * Renders the 3-D view into a corner of an off-screen framebuffer and stretches that corner onto
 * the window. Ensure must succeed before Begin, which remembers the bound draw framebuffer;
 * Present blits back to it and leaves it bound.
 */
#include "platform/render/scaled_target.h"

#include <algorithm>

namespace eng {

bool ScaledTarget::Ensure(int w, int h, int capacityW, int capacityH) {
  capacityW = std::max(capacityW, w), capacityH = std::max(capacityH, h);
  // Only a capacity change reallocates: with capacity 1920x1080, going from 1920x1080 to 960x540
  // just updates w_ and h_.
  if (fbo_ && capacityW == capW_ && capacityH == capH_) {
    w_ = w, h_ = h;
    return true;
  }
  Release();
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, capacityW, capacityH);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, capacityW, capacityH);
  fbo_ = gl::MakeFramebuffer([&] {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  });
  if (!fbo_) {
    // Frees the renderbuffers and zeroes the handles, so the next Ensure tries again from scratch.
    Release();
    return false;
  }
  w_ = w, h_ = h;
  capW_ = capacityW, capH_ = capacityH;
  return true;
}

void ScaledTarget::Begin() {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void ScaledTarget::Present(int windowW, int windowH) {
  // An enabled scissor box would clip both the blit and the depth clear.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previous_));
  glBlitFramebuffer(0, 0, w_, h_, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  // The UI tests depth against nothing of the scene; give it a clean buffer.
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous_));
  // glClear obeys the depth mask, so with writes off the clear would do nothing.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ScaledTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  w_ = h_ = capW_ = capH_ = 0;
}

}  // namespace eng
