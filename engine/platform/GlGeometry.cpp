/*
 * Uploads triangles once into GPU buffers and prepares a vertex array for plain or instanced
 * drawing. Interleave turns a Mesh into the vertex layout the constructor takes. Bind then
 * selects, draw by draw, where the matrix attributes come from. Creation, binding and deletion
 * need a current GL context.
 */
#include "engine/platform/GlGeometry.h"

#include <cstddef>

#include "engine/assets/Mesh.h"

namespace engine {

namespace {

constexpr GLuint kModelAttribute = 3;   // four vec4 columns: 3..6
constexpr GLuint kNormalAttribute = 7;  // three vec3 columns: 7..9

}  // namespace

GlGeometry::GlGeometry(const std::vector<BatchVertex>& vertices,
                       const std::vector<uint32_t>& indices)
    : indexCount_(static_cast<GLsizei>(indices.size())) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertices_);
  glGenBuffers(1, &indices_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(BatchVertex)),
               vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this element binding, so it must be bound at this point; the
  // attribute pointers below instead record the array buffer that is bound when they are set.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(BatchVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
  glBindVertexArray(0);
  bytes_ = vertices.size() * sizeof(BatchVertex) + indices.size() * sizeof(uint32_t);
}

std::vector<BatchVertex> GlGeometry::Interleave(const Mesh& mesh) {
  std::vector<BatchVertex> out;
  out.reserve(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    // A mesh with fewer normals or uvs than positions still gets a full set of vertices: missing
    // normals point up and missing uvs take the default value.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up();
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
    out.push_back(BatchVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
  }
  return out;
}

GlGeometry::~GlGeometry() {
  glDeleteBuffers(1, &indices_);
  glDeleteBuffers(1, &vertices_);
  glDeleteVertexArrays(1, &vao_);
}

void GlGeometry::Bind(GLuint instances) const {
  glBindVertexArray(vao_);
  if (instances == 0) {
    for (GLuint i = 0; i < 4; ++i) {
      // An earlier instanced Bind leaves these arrays enabled in the vertex array, so they must be
      // switched off for the constant to be used. The constants belong to the context, not the
      // vertex array, so they are set again on each such Bind.
      glDisableVertexAttribArray(kModelAttribute + i);
      glVertexAttrib4f(kModelAttribute + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f,
                       i == 2 ? 1.0f : 0.0f, i == 3 ? 1.0f : 0.0f);
    }
    for (GLuint i = 0; i < 3; ++i) {
      glDisableVertexAttribArray(kNormalAttribute + i);
      glVertexAttrib3f(kNormalAttribute + i, i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f,
                       i == 2 ? 1.0f : 0.0f);
    }
    return;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const GLsizei stride = kInstanceFloats * sizeof(float);
  for (GLuint i = 0; i < 4; ++i) {
    glEnableVertexAttribArray(kModelAttribute + i);
    glVertexAttribPointer(kModelAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(sizeof(float) * 4 * i));
    // Divisor 1 advances the attribute once per instance instead of once per vertex.
    glVertexAttribDivisor(kModelAttribute + i, 1);
  }
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(kNormalAttribute + i);
    // Offsets start past the 16 floats of the model matrix: column 1 begins at float 19, byte 76,
    // within a stride of 25 floats or 100 bytes.
    glVertexAttribPointer(kNormalAttribute + i, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(sizeof(float) * (16 + 3 * i)));
    glVertexAttribDivisor(kNormalAttribute + i, 1);
  }
}

}  // namespace engine
