/*
 * Merges static renderers into batches and rebuilds only what changed. Update takes a snapshot of
 * the static renderers, stops if it equals the last one, and otherwise sorts the members into
 * groups by material, shadow flag, far version and ground cell. A group whose members are
 * unchanged keeps its batches; for the others Build records pieces, counts and bounds. The
 * vertices themselves are made only when MakeGeometry is called, which relies on the counts and
 * index ranges Build worked out by the same triangle test.
 */
#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// A triangle naming a vertex the mesh lacks is left out rather than drawn wrong.
bool NamesItsVertices(const Mesh& mesh, size_t first) {
  // The caller must make sure that first + 2 is a valid index; both loops using this do so in
  // their condition.
  const size_t count = mesh.positions.size();
  return mesh.indices[first] < count && mesh.indices[first + 1] < count &&
         mesh.indices[first + 2] < count;
}

}  // namespace

bool StaticBatcher::Member::operator==(const Member& other) const {
  return renderer == other.renderer && material == other.material &&
         castShadows == other.castShadows && occluder == other.occluder && mesh == other.mesh &&
         farMesh == other.farMesh && version == other.version &&
         std::memcmp(matrix.m, other.matrix.m, sizeof(matrix.m)) == 0;
}

// Lists are compared in order, so the same renderers given in another order count as a change, and
// groups whose members changed places are rebuilt.
void StaticBatcher::Update(const std::vector<MeshRenderer*>& renderers) {
  std::vector<Member>& current = scratch_;
  current.clear();
  for (const MeshRenderer* renderer : renderers) {
    if (!renderer->isStatic()) continue;
    const Mesh* mesh = renderer->mesh().TryGet();
    const Material* material = renderer->sharedMaterial().TryGet();
    if (mesh == nullptr || material == nullptr || mesh->indices.empty()) continue;
    // Version() is part of the snapshot, so a renderer that raises it is merged again even if its
    // pointers and matrix are the same.
    current.push_back(Member{renderer, material, renderer->castShadows(), renderer->occluder(),
                             mesh, renderer->farMesh().TryGet(), renderer->Version(),
                             renderer->transform().LocalToWorld()});
  }
  // Reset before the early return, so a frame without changes reports 0 rebuilt batches.
  rebuilt_ = 0;
  // Still scenery stays still: most frames find everything as it was.
  if (cellSize_ == seenCellSize_ && current == seen_) return;
  // Copied rather than moved, because the members in current are still needed for the grouping
  // below.
  seen_ = current;
  seenCellSize_ = cellSize_;

  std::map<Key, std::vector<Member>> wanted;
  for (Member& member : current) {
    const bool layered = member.farMesh != nullptr;
    // The object's origin picks the cell: cheap, and an object never straddles two batches.
    const float cell = layered ? cellSize_ / kLayeredCellDivisions : cellSize_;
    // Only x and z count, so objects above each other share a cell. Floor keeps cells equally wide
    // across zero: with 96 m cells, x = 10 gives 0 and x = -10 gives -1, where truncation would
    // give 0 for both. At x = 100 a plain renderer lands in cell 1, a layered one with 48 m cells
    // in cell 2.
    const Key key{member.material, member.castShadows, layered,
                  static_cast<int>(std::floor(member.matrix.At(0, 3) / cell)),
                  static_cast<int>(std::floor(member.matrix.At(2, 3) / cell))};
    wanted[key].push_back(std::move(member));
  }

  std::map<Key, Group> next;
  for (auto& [key, members] : wanted) {
    Group group;
    auto old = groups_.find(key);
    if (old != groups_.end() && old->second.members == members) {
      // Sharing the old batches keeps their serials, so a backend does not upload them again.
      group.batches = old->second.batches;
    } else if (std::get<2>(key)) {
      // The key's third field is set only for members with a far mesh, so the Far build can
      // dereference farMesh for each of them.
      group.batches = {Build(key, members, BatchVersion::Near),
                       Build(key, members, BatchVersion::Far)};
      rebuilt_ += 2;
    } else {
      group.batches = {Build(key, members, BatchVersion::Only)};
      ++rebuilt_;
    }
    group.members = std::move(members);
    next.emplace(key, std::move(group));
  }
  // Groups absent from wanted are dropped here, and with them this class's hold on their batches.
  groups_ = std::move(next);

  batches_.clear();
  batches_.reserve(groups_.size());
  // The map is sorted by key, material first, so batches of one material end up next to each
  // other.
  for (const auto& [key, group] : groups_) {
    batches_.insert(batches_.end(), group.batches.begin(), group.batches.end());
  }
}

// Describes the merged geometry without making it: each piece gets its mesh, matrix, index range
// and bounds, and the batch gets the totals. Members must not be empty, or the bounds would stay
// at their default; groups are made only from at least one member.
std::shared_ptr<StaticBatch> StaticBatcher::Build(const Key& key,
                                                  const std::vector<Member>& members,
                                                  BatchVersion version) {
  auto batch = std::make_shared<StaticBatch>();
  batch->material = std::get<0>(key);
  batch->castShadows = std::get<1>(key);
  batch->version = version;
  batch->serial = nextSerial_++;
  batch->rendererCount = members.size();
  batch->pieces.reserve(members.size());

  bool first = true;
  for (const Member& member : members) {
    const Mesh& mesh = version == BatchVersion::Far ? *member.farMesh : *member.mesh;
    // The batch holds on to the meshes it was made of, to make its geometry again later.
    StaticBatch::Piece& piece = batch->pieces.emplace_back();
    // Works only for a mesh already owned by a shared_ptr; otherwise shared_from_this throws.
    piece.mesh = std::static_pointer_cast<const Mesh>(mesh.shared_from_this());
    piece.matrix = member.matrix;
    piece.firstIndex = static_cast<uint32_t>(batch->indexCount);
    batch->vertexCount += mesh.positions.size();
    // The condition ignores an incomplete triangle at the end: 7 indices give triangles at 0 and
    // 3, and the seventh is not used.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      if (NamesItsVertices(mesh, t)) batch->indexCount += 3;
    }
    piece.indexCount = static_cast<uint32_t>(batch->indexCount) - piece.firstIndex;
    // A far version may be hollower than the box its near one fills.
    if (member.occluder && version != BatchVersion::Far) {
      piece.occluder = true;
      piece.boxMin = mesh.BoundsMin();
      piece.boxMax = mesh.BoundsMax();
    }
    // The near mesh is used even when building the far version, so both batches end up with the
    // same bounds and piece size.
    Bounds bounds =
        Bounds::Transformed(member.mesh->BoundsMin(), member.mesh->BoundsMax(), member.matrix);
    if (member.farMesh != nullptr && !member.farMesh->positions.empty()) {
      bounds.Encapsulate(Bounds::Transformed(member.farMesh->BoundsMin(),
                                             member.farMesh->BoundsMax(), member.matrix));
    }
    const Vec3 extent = bounds.max - bounds.min;
    // A size set on the renderer wins; otherwise the longest side of the world bounds counts, so
    // an extent of 2 x 5 x 2 gives 5.
    const float pieceSize = member.renderer->pieceSize() > 0.0f
                                ? member.renderer->pieceSize()
                                : std::max({extent.x, extent.y, extent.z});
    batch->pieceSize = std::max(batch->pieceSize, pieceSize);
    piece.bounds = bounds;
    // The first member replaces the default bounds instead of growing them, so the default value
    // does not stretch the box.
    if (first) {
      batch->bounds = bounds;
      first = false;
    } else {
      batch->bounds.Encapsulate(bounds);
    }
  }
  return batch;
}

// Replaces what the caller's vectors held but keeps their capacity, so the same pair can be reused
// from batch to batch. Pieces are written in order, which is what makes their firstIndex values
// right.
void StaticBatch::MakeGeometry(std::vector<BatchVertex>& vertices,
                               std::vector<uint32_t>& indices) const {
  vertices.clear();
  indices.clear();
  vertices.reserve(vertexCount);
  indices.reserve(indexCount);
  for (const Piece& piece : pieces) {
    const Mesh& mesh = *piece.mesh;
    // Normals follow the inverse transpose, so stretched boxes still light correctly.
    const Matrix4 normalMatrix = piece.matrix.Inverse().Transposed();
    // Mesh indices count from the mesh's own first vertex. If the pieces before added 24 vertices,
    // index 2 of this mesh becomes 26.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      const Vec3 p = piece.matrix.MultiplyPoint3x4(mesh.positions[i]);
      // A mesh may have fewer normals or texture coordinates than positions: missing normals point
      // up and missing coordinates are the default Vec2.
      const Vec3 n = i < mesh.normals.size()
                         ? normalMatrix.MultiplyVector(mesh.normals[i]).Normalized()
                         : Vec3::Up();
      const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2{};
      vertices.push_back(BatchVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      // Must skip the same triangles as Build did, or indexCount and the later pieces' firstIndex
      // would no longer fit. The vertices stay in either way, so base is not affected.
      if (!NamesItsVertices(mesh, t)) continue;
      indices.insert(indices.end(), {base + mesh.indices[t], base + mesh.indices[t + 1],
                                     base + mesh.indices[t + 2]});
    }
  }
}

}  // namespace engine
