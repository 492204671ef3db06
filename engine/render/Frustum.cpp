#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4& m) {
  // Each clip-space inequality -w <= x <= w (and y, z) is a plane in world space made of the
  // matrix rows.
  Frustum frustum;
  for (int axis = 0; axis < 3; ++axis) {
    for (int side = 0; side < 2; ++side) {
      const float sign = side == 0 ? 1.0f : -1.0f;
      Plane p{m.At(3, 0) + sign * m.At(axis, 0), m.At(3, 1) + sign * m.At(axis, 1),
              m.At(3, 2) + sign * m.At(axis, 2), m.At(3, 3) + sign * m.At(axis, 3)};
      const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
      if (length > 0.0f) p = Plane{p.a / length, p.b / length, p.c / length, p.d / length};
      frustum.planes_[axis * 2 + side] = p;
    }
  }
  return frustum;
}

bool Frustum::Intersects(const Bounds& box) const {
  for (const Plane& p : planes_) {
    // The corner furthest along the plane's normal; if even that is outside, all are.
    const float x = p.a >= 0.0f ? box.max.x : box.min.x;
    const float y = p.b >= 0.0f ? box.max.y : box.min.y;
    const float z = p.c >= 0.0f ? box.max.z : box.min.z;
    if (p.a * x + p.b * y + p.c * z + p.d < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
