/*
 * Generates box, plane, cylinder and sphere meshes centred on the origin, and merges meshes into
 * one. Shapes append vertices first and then triangles that refer to them by index. Triangles are
 * wound so that the cross product of their first two edges points the way the surface faces, and a
 * change to the vertex order must keep that. Vertices are duplicated where normals or texture
 * coordinates differ.
 */
#include "engine/assets/MeshShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

// The index the next added vertex will get, so it has to be read before adding the vertices it is
// meant to address.
uint32_t Index(const Mesh& mesh) {
  return static_cast<uint32_t>(mesh.positions.size());
}

// Adds to all three arrays together, so one index addresses a vertex's position, normal and
// texture coordinates.
void AddVertex(Mesh& mesh, Vec3 position, Vec3 normal, Vec2 uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
}

// Corners go around the outline; the quad is split along the diagonal from a to c, and both
// triangles keep the same winding.
void AddQuad(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// One face of a box: centre, the face's normal and its two in-plane half axes, with
// right × up pointing along the normal so the winding faces outward.
void AddFace(Mesh& mesh, Vec3 centre, Vec3 normal, Vec3 right, Vec3 up) {
  const uint32_t first = Index(mesh);
  AddVertex(mesh, centre - right - up, normal, Vec2{0.0f, 0.0f});
  AddVertex(mesh, centre + right - up, normal, Vec2{1.0f, 0.0f});
  AddVertex(mesh, centre + right + up, normal, Vec2{1.0f, 1.0f});
  AddVertex(mesh, centre - right + up, normal, Vec2{0.0f, 1.0f});
  AddQuad(mesh, first, first + 1, first + 2, first + 3);
}

}  // namespace

// Faces share no vertices, as each corner needs a different normal per face: 24 vertices and 12
// triangles. In every call the two half axes are chosen so that their cross product gives the face
// normal.
std::shared_ptr<Mesh> MeshShapes::Box(Vec3 size) {
  auto mesh = std::make_shared<Mesh>();
  const Vec3 h = size * 0.5f;
  AddFace(*mesh, {h.x, 0, 0}, Vec3::Right(), {0, 0, -h.z}, {0, h.y, 0});
  AddFace(*mesh, {-h.x, 0, 0}, Vec3::Left(), {0, 0, h.z}, {0, h.y, 0});
  AddFace(*mesh, {0, h.y, 0}, Vec3::Up(), {h.x, 0, 0}, {0, 0, -h.z});
  AddFace(*mesh, {0, -h.y, 0}, Vec3::Down(), {h.x, 0, 0}, {0, 0, h.z});
  AddFace(*mesh, {0, 0, h.z}, Vec3::Forward(), {h.x, 0, 0}, {0, h.y, 0});
  AddFace(*mesh, {0, 0, -h.z}, Vec3::Back(), {-h.x, 0, 0}, {0, h.y, 0});
  return mesh;
}

std::shared_ptr<Mesh> MeshShapes::Plane(Vec2 size, int segments) {
  // At least one segment, as the count is a divisor below.
  segments = std::max(segments, 1);
  auto mesh = std::make_shared<Mesh>();
  // One more vertex than cells along each side. With 2 segments a row has 3 vertices, and the cell
  // at i = 1, j = 1 uses vertices 4, 5, 8 and 7.
  const uint32_t row = static_cast<uint32_t>(segments) + 1;
  for (int j = 0; j <= segments; ++j) {
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float v = static_cast<float>(j) / static_cast<float>(segments);
      // z falls as v grows, so the first row lies at the far +z edge; this is what makes the quads
      // below face up.
      AddVertex(*mesh, {(u - 0.5f) * size.x, 0.0f, (0.5f - v) * size.y}, Vec3::Up(), {u, v});
    }
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      const uint32_t a = j * row + i;
      AddQuad(*mesh, a, a + 1, a + 1 + row, a + row);
    }
  }
  return mesh;
}

std::shared_ptr<Mesh> MeshShapes::Cylinder(float radius, float height, int segments) {
  // Fewer than three sides would enclose no volume.
  segments = std::max(segments, 3);
  auto mesh = std::make_shared<Mesh>();
  const float top = height * 0.5f;
  // The side: a ring of vertex pairs, the seam duplicated for the texture coordinates.
  const uint32_t side = Index(*mesh);
  for (int i = 0; i <= segments; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(segments);
    const float angle = u * 2.0f * kPi;
    const Vec3 normal{std::sin(angle), 0.0f, std::cos(angle)};
    AddVertex(*mesh, Vec3{normal.x * radius, -top, normal.z * radius}, normal, {u, 0.0f});
    AddVertex(*mesh, Vec3{normal.x * radius, top, normal.z * radius}, normal, {u, 1.0f});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    // Each step around the ring adds a bottom and a top vertex, so even offsets are bottom and odd
    // ones top: a and a + 2 are neighbours along the lower edge.
    const uint32_t a = side + 2 * i;
    AddQuad(*mesh, a, a + 2, a + 3, a + 1);
  }
  // The caps: a fan around a centre vertex each.
  for (const float y : {top, -top}) {
    // Caps get their own rim vertices because the side's normals point outward, not up or down.
    const Vec3 normal = y > 0 ? Vec3::Up() : Vec3::Down();
    const uint32_t centre = Index(*mesh);
    AddVertex(*mesh, Vec3{0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
      const float angle = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
      AddVertex(*mesh, Vec3{std::sin(angle) * radius, y, std::cos(angle) * radius}, normal,
                {0.5f + 0.5f * std::sin(angle), 0.5f + 0.5f * std::cos(angle)});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      const uint32_t a = centre + 1 + i;
      // Seen from below the rim runs the other way round, so the bottom cap swaps its last two
      // corners to face down.
      if (y > 0) {
        mesh->indices.insert(mesh->indices.end(), {centre, a, a + 1});
      } else {
        mesh->indices.insert(mesh->indices.end(), {centre, a + 1, a});
      }
    }
  }
  return mesh;
}

// Rows run from the top pole to the bottom one, each with its first vertex repeated at the seam
// where u reaches 1. With 4 segments and 2 rings that is 3 rows of 5 vertices and 8 triangles.
std::shared_ptr<Mesh> MeshShapes::Sphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto mesh = std::make_shared<Mesh>();
  const uint32_t row = static_cast<uint32_t>(segments) + 1;
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(rings);
    const float polar = v * kPi;
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float azimuth = u * 2.0f * kPi;
      const Vec3 normal{std::sin(polar) * std::sin(azimuth), std::cos(polar),
                        std::sin(polar) * std::cos(azimuth)};
      AddVertex(*mesh, normal * radius, normal, {u, 1.0f - v});
    }
  }
  // At the poles one corner of each quad collapses: keep only the triangle that has an area.
  const uint32_t last = static_cast<uint32_t>(rings) - 1;
  for (uint32_t j = 0; j <= last; ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      const uint32_t a = j * row + i;
      // In the last band a + row and a + row + 1 both lie on the bottom pole, so this triangle
      // would be flat.
      if (j != last) mesh->indices.insert(mesh->indices.end(), {a, a + row, a + row + 1});
      // In the first band a and a + 1 both lie on the top pole, so this one is left out there.
      if (j != 0) mesh->indices.insert(mesh->indices.end(), {a, a + row + 1, a + 1});
    }
  }
  return mesh;
}

// Each vertex is scaled, then rotated, then moved, so the offset is in the target mesh's space and
// is not affected by the other two.
void MeshShapes::Append(Mesh& into, const Mesh& part, Vec3 offset, Quat rotation, Vec3 scale) {
  // Taken before the part's vertices go in: if the target already holds 24, the part's index 5
  // becomes 29.
  const uint32_t first = Index(into);
  // Normals follow the inverse scale so they stay perpendicular on stretched parts.
  const Vec3 inverse{scale.x != 0 ? 1.0f / scale.x : 0.0f, scale.y != 0 ? 1.0f / scale.y : 0.0f,
                     scale.z != 0 ? 1.0f / scale.z : 0.0f};
  for (size_t i = 0; i < part.positions.size(); ++i) {
    into.positions.push_back(offset + rotation * Vec3::Scale(part.positions[i], scale));
    // Parts may lack normals or texture coordinates; defaults fill the gaps so the target's arrays
    // stay equally long.
    const Vec3 normal = i < part.normals.size() ? part.normals[i] : Vec3::Up();
    // With a scale of 2 along x, a normal leaning equally to x and y becomes half as strong in x,
    // matching the flatter slope. Normalizing restores the length.
    into.normals.push_back((rotation * Vec3::Scale(normal, inverse)).Normalized());
    into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : Vec2{});
  }
  for (uint32_t index : part.indices) into.indices.push_back(first + index);
}

}  // namespace engine
