#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// Triangles with per-vertex normals and texture coordinates, in the object's local space.
class Mesh : public Object {
 public:
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;  // three per triangle

  Vec3 BoundsMin() const;
  Vec3 BoundsMax() const;
  size_t TriangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
