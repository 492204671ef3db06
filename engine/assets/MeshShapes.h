#pragma once

#include <memory>

#include "engine/assets/Mesh.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

// Procedural meshes, centred on the origin, with outward normals, texture coordinates and
// counter-clockwise triangles seen from outside. Composites (a car body from boxes and
// cylinders) are built by appending moved parts into one mesh.
class MeshShapes {
 public:
  static std::shared_ptr<Mesh> Box(Vec3 size);
  // Lying in the XZ plane, facing up, split into segments × segments quads.
  static std::shared_ptr<Mesh> Plane(Vec2 size, int segments = 1);
  // Standing on the Y axis, with caps.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
  static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16);

  // Adds `part` to `into`, scaled, then rotated, then moved by `offset`.
  static void Append(Mesh& into, const Mesh& part, Vec3 offset, Quat rotation = Quat::Identity(),
                     Vec3 scale = Vec3::One());
};

}  // namespace engine
