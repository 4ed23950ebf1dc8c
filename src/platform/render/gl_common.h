#pragma once
// Small OpenGL helpers for the renderer. Everything here stays inside what OpenGL ES 3.0 also
// has: vertex array objects, instancing, 8-bit and RGBA8 textures, GLSL 3.30 / 3.00 es.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/visual/mesh.h"

namespace eng::gl {

// Shader sources are written once; the header line picks desktop or ES GLSL.
std::string ShaderHeader();

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Compiles and links; logs and returns false on failure.
  bool Build(const char* name, const std::string& vertex, const std::string& fragment);
  void Use() const { glUseProgram(id_); }
  GLint Loc(const char* uniform);
  void Set(const char* u, int v) { glUniform1i(Loc(u), v); }
  void Set(const char* u, float v) { glUniform1f(Loc(u), v); }
  void Set(const char* u, const Vec2& v) { glUniform2f(Loc(u), v.x, v.y); }
  void Set(const char* u, const Vec3& v) { glUniform3f(Loc(u), v.x, v.y, v.z); }
  void Set(const char* u, const Vec4& v) { glUniform4f(Loc(u), v.x, v.y, v.z, v.w); }
  void Set(const char* u, const Mat4& m) { glUniformMatrix4fv(Loc(u), 1, GL_FALSE, &m[0][0]); }
  void SetMatrices(const char* u, const Mat4* m, int count) {
    glUniformMatrix4fv(Loc(u), count, GL_FALSE, &m[0][0][0]);
  }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locs_;
};

// Per-instance data of mesh draws: a model matrix and a tint.
struct Instance {
  Mat4 model;
  Vec4 tint;
};

// A mesh on the GPU. Attribute locations: 0 position, 1 normal, 2 colour, 3 uv,
// 4 (joint, textured, glow), 5-8 instance matrix, 9 instance tint.
class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void Upload(const MeshData& mesh);
  // Draws `count` instances taken from the bound instance buffer at byte offset `offset`.
  void Draw(GLuint instanceBuffer, GLintptr offset, int count) const;
  int indexCount() const { return indexCount_; }
  bool empty() const { return indexCount_ == 0; }

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  int indexCount_ = 0;
};

// A buffer refilled every frame (instances, sprites): grows as needed, orphaned on each fill.
class StreamBuffer {
 public:
  ~StreamBuffer();
  // Appends bytes; returns their offset in the buffer. Call Begin() once per frame first.
  void Begin();
  GLintptr Push(const void* data, std::size_t bytes);
  // Uploads everything pushed since Begin().
  void Flush();
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::size_t capacity_ = 0;
  std::string staging_;
};

// Makes a framebuffer, lets `attach` give it its images while bound, and keeps it if it is
// complete (else deletes it and returns 0). The framebuffer bound before stays bound.
template <class Attach>
GLuint MakeFramebuffer(Attach attach) {
  GLuint fbo = 0;
  GLint prev = 0;
  glGenFramebuffers(1, &fbo);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prev);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  attach();
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(prev));
  if (!ok) glDeleteFramebuffers(1, &fbo);
  return ok ? fbo : 0;
}

struct Texture2D {
  GLuint id = 0;
  int width = 0, height = 0;
  void Create(int w, int h, GLenum internalFormat, GLenum format, const void* pixels, bool mipmaps,
              bool repeat);
  void Destroy();
};

}  // namespace eng::gl
