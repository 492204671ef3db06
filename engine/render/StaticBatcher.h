#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/render/Bounds.h"
#include "engine/render/DetailLevel.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;

// One vertex of merged static geometry, already in world space.
struct BatchVertex {
  float position[3];
  float normal[3];
  float uv[2];
};

// Static geometry of one material (and shadow flag) within one square cell of the ground,
// merged into a single buffer: one draw call for all of it. Renderers with a far version make
// two batches of the same cell, one of each version, and a frame draws one of them.
// A batch keeps its pieces, not their merged copy: the drawing backend has the merged
// geometry made when it uploads the batch and holds only its upload, so the town's scenery is
// not kept twice on the CPU beside the driver's copy.
struct StaticBatch {
  const Material* material = nullptr;
  bool castShadows = true;
  BatchVersion version = BatchVersion::Only;
  // Around every member in both its versions, so a near and a far batch of the same pieces are
  // culled and chosen alike.
  Bounds bounds;
  // The largest piece of any member, in metres: what the choice of version goes by.
  float pieceSize = 0.0f;
  // What MakeGeometry makes.
  size_t vertexCount = 0;
  size_t indexCount = 0;
  // Unique per build, so a drawing backend knows when to upload it again.
  uint64_t serial = 0;
  size_t rendererCount = 0;

  // One member's mesh, as drawn in this batch's version, and where it stands.
  struct Piece {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 matrix;
    // Around the member in both its versions, like the batch's bounds.
    Bounds bounds;
    // Its triangles in the merged geometry.
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    // The mesh fills its own box (boxMin..boxMax before the matrix) solid.
    bool occluder = false;
    Vec3 boxMin;
    Vec3 boxMax;
  };
  std::vector<Piece> pieces;

  // Merges the pieces into world-space vertices and triangles, made afresh at each call.
  void MakeGeometry(std::vector<BatchVertex>& vertices, std::vector<uint32_t>& indices) const;
};

// Keeps the static batches of a scene in step with its static renderers. Every frame it checks
// each static renderer's place, mesh, material and flags against what it merged last time: a
// frame where nothing changed costs one comparison, otherwise only the cells where something
// changed are rebuilt.
class StaticBatcher {
 public:
  // Edge of the square cells static geometry is grouped in, in metres: small enough that the
  // view distance culls most of a town, large enough to keep the draw calls few.
  static constexpr float kDefaultCellSize = 96.0f;
  // Renderers with a far version gather in cells this much smaller, so the version drawn
  // follows the camera's distance more closely.
  static constexpr int kLayeredCellDivisions = 2;

  void SetCellSize(float metres) { cellSize_ = metres > 0.0f ? metres : kDefaultCellSize; }
  float cellSize() const { return cellSize_; }

  // Brings the batches up to date with these renderers (only the static ones count).
  void Update(const std::vector<MeshRenderer*>& renderers);

  const std::vector<std::shared_ptr<StaticBatch>>& Batches() const { return batches_; }
  // How many batches the last Update had to rebuild.
  size_t RebuiltLastUpdate() const { return rebuilt_; }

 private:
  struct Member {
    const MeshRenderer* renderer;
    const Material* material;
    bool castShadows;
    bool occluder;
    const Mesh* mesh;
    const Mesh* farMesh;
    uint64_t version;
    Matrix4 matrix;
    bool operator==(const Member& other) const;
  };
  // Material, shadows, with a far version, cell.
  using Key = std::tuple<const Material*, bool, bool, int, int>;
  struct Group {
    std::vector<Member> members;
    std::vector<std::shared_ptr<StaticBatch>> batches;  // one, or the near and the far one
  };

  std::shared_ptr<StaticBatch> Build(const Key& key, const std::vector<Member>& members,
                                     BatchVersion version);

  float cellSize_ = kDefaultCellSize;
  std::map<Key, Group> groups_;
  // Every static renderer as the last Update saw it, in the order given, and the cell size then
  // (0 before the first Update).
  std::vector<Member> seen_;
  float seenCellSize_ = 0.0f;
  std::vector<Member> scratch_;  // this Update's view, kept for its capacity
  std::vector<std::shared_ptr<StaticBatch>> batches_;
  size_t rebuilt_ = 0;
  uint64_t nextSerial_ = 1;
};

}  // namespace engine
