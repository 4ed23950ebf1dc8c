/*
 * Wraps shader programs, meshes, a refilled vertex buffer and textures round raw OpenGL names,
 * with 0 meaning not yet created. A mesh draw takes vertices from the mesh and per-instance data
 * from a separate buffer. For a StreamBuffer the order is Begin, Push, Flush, then draws using the
 * offsets Push returned. The OpenGL calls, those in destructors included, need a current context.
 */
#include "platform/render/gl_common.h"

#include <cstring>
#include <vector>

#include "platform/core/log.h"

namespace eng::gl {

std::string ShaderHeader() {
  // The same sources compile as "#version 300 es" with "precision highp float;" on phones.
  return "#version 330 core\n";
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

static GLuint Compile(GLenum type, const std::string& src, const char* name) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               ": " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool Program::Build(const char* name, const std::string& vs, const std::string& fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, ShaderHeader() + vs, name);
  GLuint f = Compile(GL_FRAGMENT_SHADER, ShaderHeader() + fs, name);
  if (!v || !f) return false;
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // Attached shaders are only marked for deletion here and go when the program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    Log::Error(std::string("shader ") + name + " (link): " + log);
    glDeleteProgram(id_);
    id_ = 0;
    return false;
  }
  return true;
}

// Locations exist only after a successful link, so Build comes first. An unknown or unused uniform
// gives -1, which is cached too, and glUniform calls ignore it. The Set methods write to the
// program in use, so Use must precede them.
GLint Program::Loc(const char* u) {
  auto it = locs_.find(u);
  if (it != locs_.end()) return it->second;
  GLint l = glGetUniformLocation(id_, u);
  locs_.emplace(u, l);
  return l;
}

GpuMesh::~GpuMesh() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
}

void GpuMesh::Upload(const MeshData& mesh) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
  }
  // The vertex array records the index buffer and attribute pointers set from here on, so it must
  // be bound first.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
  glEnableVertexAttribArray(2);
  // Normalised, so byte 255 reaches the shader as 1.0. Attribute 4 below is not: its byte 7
  // arrives as 7.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex, color));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, (void*)offsetof(Vertex, joint));
  for (int i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(5 + i);
    // A divisor of 1 advances the attribute once per instance instead of once per vertex. The
    // pointers are left to Draw, where the buffer and offset are known.
    glVertexAttribDivisor(5 + i, 1);
  }
  // Unbound so that a later index buffer binding does not replace this mesh's.
  glBindVertexArray(0);
  indexCount_ = int(mesh.indices.size());
}

void GpuMesh::Draw(GLuint instanceBuffer, GLintptr offset, int count) const {
  if (!indexCount_ || count <= 0) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const GLsizei stride = sizeof(Instance);
  // A matrix attribute takes four locations, one per 16-byte column: with offset 160, column 2 is
  // read from 192. The pointers are set again for each draw because they hold both the buffer and
  // the offset.
  for (int i = 0; i < 4; ++i)
    glVertexAttribPointer(5 + i, 4, GL_FLOAT, GL_FALSE, stride, (void*)(offset + GLintptr(sizeof(Vec4) * i)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                        (void*)(offset + GLintptr(offsetof(Instance, tint))));
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
}

StreamBuffer::~StreamBuffer() {
  if (id_) glDeleteBuffers(1, &id_);
}

void StreamBuffer::Begin() { staging_.clear(); }

GLintptr StreamBuffer::Push(const void* data, std::size_t bytes) {
  // Keep offsets 16-byte aligned for attribute pointers.
  while (staging_.size() % 16) staging_.push_back('\0');
  // After 20 bytes the padding makes this 32. The offset holds until the next Begin empties the
  // staging bytes.
  GLintptr off = GLintptr(staging_.size());
  staging_.append(static_cast<const char*>(data), bytes);
  return off;
}

void StreamBuffer::Flush() {
  if (!id_) glGenBuffers(1, &id_);
  glBindBuffer(GL_ARRAY_BUFFER, id_);
  // Twice the need is reserved: 1000 bytes take 2000, and a later 1500 keeps that size. The
  // capacity never shrinks.
  if (staging_.size() > capacity_) capacity_ = staging_.size() * 2;
  // A fresh store each time (orphaning): writing into one that queued draws still read would
  // make the driver wait for them.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
  if (!staging_.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(staging_.size()), staging_.data());
}

void Texture2D::Create(int w, int h, GLenum internalFormat, GLenum format, const void* pixels, bool mipmaps,
                       bool repeat) {
  if (!id) glGenTextures(1, &id);
  width = w;
  height = h;
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are read as tightly packed; with the default alignment of 4, a row of 5 one-byte texels
  // would be taken as 8 bytes long.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(internalFormat), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

// There is no destructor, so the owner must call this. The zeroed id lets Create make a new
// texture.
void Texture2D::Destroy() {
  if (id) glDeleteTextures(1, &id);
  id = 0;
}

}  // namespace eng::gl
