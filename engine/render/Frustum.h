#pragma once

#include "engine/math/Matrix4.h"
#include "engine/render/Bounds.h"

namespace engine {

// The six planes of a view volume, for throwing away what cannot be seen before it is drawn.
class Frustum {
 public:
  // From a view-projection matrix: everything it maps inside -1..1 on every axis.
  static Frustum FromMatrix(const Matrix4& viewProjection);

  // False only when the box lies wholly outside one plane (it may still be outside when true).
  bool Intersects(const Bounds& box) const;

 private:
  struct Plane {
    float a, b, c, d;  // a*x + b*y + c*z + d >= 0 inside
  };
  Plane planes_[6];
};

}  // namespace engine
