/*
 * Builds a cube and a flat square as lists of positions, normals, uvs and triangle indices. Each
 * call returns a new mesh, so editing one leaves the others alone.
 */
#include "engine/render/MeshShapes.h"

namespace engine {

std::shared_ptr<Mesh> MeshShapes::Box() {
  auto mesh = std::make_shared<Mesh>();
  // Each face: its normal and two axes spanning it.
  struct Face {
    Vec3 normal, u, v;
  };
  const Face faces[6] = {
      {Vec3::Right(), Vec3::Back(), Vec3::Up()},    {Vec3::Left(), Vec3::Forward(), Vec3::Up()},
      {Vec3::Up(), Vec3::Right(), Vec3::Back()},    {Vec3::Down(), Vec3::Right(), Vec3::Forward()},
      {Vec3::Forward(), Vec3::Right(), Vec3::Up()}, {Vec3::Back(), Vec3::Left(), Vec3::Up()},
  };
  for (const Face& face : faces) {
    // Where this face's four vertices begin: 0 for the first face, 4 for the second, 20 for the
    // last.
    const uint32_t base = static_cast<uint32_t>(mesh->positions.size());
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vec2& c : corners) {
      // Taking 0.5 from the 0..1 corner centres the face: corner (1, 0) lies 0.5 along u and -0.5
      // along v.
      mesh->positions.push_back(face.normal * 0.5f + face.u * (c.x - 0.5f) + face.v * (c.y - 0.5f));
      mesh->normals.push_back(face.normal);
      mesh->uvs.push_back(c);
    }
    mesh->indices.insert(mesh->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  }
  return mesh;
}

std::shared_ptr<Mesh> MeshShapes::Plane(float size, float tiles) {
  auto mesh = std::make_shared<Mesh>();
  // A size of 10 puts the edges at -5 and 5, centred on the origin.
  const float h = size * 0.5f;
  mesh->positions = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
  mesh->normals.assign(4, Vec3::Up());
  mesh->uvs = {{0, 0}, {tiles, 0}, {tiles, tiles}, {0, tiles}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  return mesh;
}

}  // namespace engine
