#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/render/StaticBatcher.h"

namespace engine {

class Mesh;

// Triangles uploaded to the GPU: interleaved position, normal and uv, 32-bit indices, and a
// vertex array that also has room for per-instance matrices.
class GlGeometry {
 public:
  explicit GlGeometry(const std::vector<BatchVertex>& vertices,
                      const std::vector<uint32_t>& indices);
  static std::vector<BatchVertex> Interleave(const Mesh& mesh);
  GlGeometry(const GlGeometry&) = delete;
  GlGeometry& operator=(const GlGeometry&) = delete;
  ~GlGeometry();

  // Binds the vertex array; per-instance attributes come from `instances` (a buffer of
  // GlGeometry::kInstanceFloats floats per instance) or, with 0, are identity for all vertices.
  void Bind(GLuint instances) const;
  GLsizei indexCount() const { return indexCount_; }
  size_t bytes() const { return bytes_; }

  // Floats per instance: a 4x4 model matrix, then a 3x3 normal matrix, both column by column.
  static constexpr int kInstanceFloats = 25;

 private:
  GLuint vao_ = 0;
  GLuint vertices_ = 0;
  GLuint indices_ = 0;
  GLsizei indexCount_ = 0;
  size_t bytes_ = 0;
};

}  // namespace engine
