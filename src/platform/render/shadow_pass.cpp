#include "platform/render/shadow_pass.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

namespace {
// Metres the light's box reaches behind and beyond the covered ground, for tall casters.
constexpr float kDepthReach = 120;
}  // namespace

ShadowView FitShadowView(const Vec3& eye, const Vec3& forward, const Vec3& lightDir, float radius,
                         int mapSize) {
  ShadowView s;
  Vec3 flat(forward.x, 0, forward.z);
  flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vec3(0, 0, 1);
  // Most of the box lies ahead, where the player looks; a little behind for the held gun.
  Vec3 centre = eye + flat * (radius * 0.55f);
  Vec3 dir = glm::normalize(lightDir);
  Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
  // Snap the centre to the texel grid in the light's space.
  s.texel = 2 * radius / float(std::max(1, mapSize));
  Vec3 lc = Vec3(view * Vec4(centre, 1));
  lc.x = std::floor(lc.x / s.texel) * s.texel;
  lc.y = std::floor(lc.y / s.texel) * s.texel;
  Mat4 proj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - kDepthReach,
                              lc.z + kDepthReach);
  s.viewProj = proj * view;
  Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  s.lookup = bias * s.viewProj;
  s.centre = centre;
  s.radius = radius;
  return s;
}

ShadowMap::~ShadowMap() = default;  // GL objects die with the context; Release frees them early

bool ShadowMap::Ensure(int size) {
  if (size == size_ && fbo_) return true;
  Release();
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Linear filtering with a comparison gives each lookup a 2x2 soft edge for free.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  fbo_ = gl::MakeFramebuffer([&] {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  });
  if (!fbo_) {
    Release();
    return false;
  }
  size_ = size;
  return true;
}

void ShadowMap::Begin() {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  // Slope-scaled offset keeps lit faces free of self-shadow stripes.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
}

void ShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous_));
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
}

void ShadowMap::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteTextures(1, &depth_);
  fbo_ = depth_ = 0;
  size_ = 0;
}

}  // namespace eng
