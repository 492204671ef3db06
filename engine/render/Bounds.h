#pragma once

#include <algorithm>

#include "engine/math/Matrix4.h"
#include "engine/math/Vec3.h"

namespace engine {

// An axis-aligned box in world space, for culling.
struct Bounds {
  Vec3 min;
  Vec3 max;

  Vec3 Center() const { return (min + max) * 0.5f; }
  void Encapsulate(const Bounds& other) {
    min = Vec3::Min(min, other.min);
    max = Vec3::Max(max, other.max);
  }
  // The world box around a local box carried by an affine matrix.
  static Bounds Transformed(Vec3 localMin, Vec3 localMax, const Matrix4& m) {
    // Each output axis is the translation plus the extremes of every matrix column's share.
    Bounds out{{m.At(0, 3), m.At(1, 3), m.At(2, 3)}, {m.At(0, 3), m.At(1, 3), m.At(2, 3)}};
    const float lo[3] = {localMin.x, localMin.y, localMin.z};
    const float hi[3] = {localMax.x, localMax.y, localMax.z};
    float* outMin[3] = {&out.min.x, &out.min.y, &out.min.z};
    float* outMax[3] = {&out.max.x, &out.max.y, &out.max.z};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        const float a = m.At(row, col) * lo[col];
        const float b = m.At(row, col) * hi[col];
        *outMin[row] += std::min(a, b);
        *outMax[row] += std::max(a, b);
      }
    }
    return out;
  }
};

}  // namespace engine
