/*
 * Finds the corners of a mesh's axis-aligned bounding box by scanning every position on each call;
 * without vertices both are a default Vec3.
 */
#include "engine/assets/Mesh.h"

#include <algorithm>

namespace engine {

Vec3 Mesh::BoundsMin() const {
  if (positions.empty()) return Vec3{};
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Vec3 low = positions.front();
  for (const Vec3& p : positions)
    low = Vec3{std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  return low;
}

Vec3 Mesh::BoundsMax() const {
  if (positions.empty()) return Vec3{};
  Vec3 high = positions.front();
  for (const Vec3& p : positions)
    high = Vec3{std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  return high;
}

}  // namespace engine
