#pragma once

#include <memory>

#include "engine/assets/Mesh.h"

namespace engine {

// Simple shapes built in code, for scenes that need a box or a floor without a model file.
class MeshShapes {
 public:
  // A unit cube centred on the origin: 24 vertices so every face has its own normal and uvs.
  static std::shared_ptr<Mesh> Box();
  // A flat square of `size` metres on the XZ plane, facing up, with uvs repeating `tiles` times.
  static std::shared_ptr<Mesh> Plane(float size, float tiles = 1.0f);
};

}  // namespace engine
