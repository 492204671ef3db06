#pragma once

#include <cstdint>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

// Draws a mesh with a material at its object's transform. The material is shared: swapping it
// changes only this renderer, editing it changes every renderer that uses it. Static renderers
// are merged with their neighbours into one buffer per material, so a whole town costs a
// handful of draw calls; moving or toggling one rebuilds its batch.
class MeshRenderer : public Component {
 public:
  static void Reflect(TypeBuilder<MeshRenderer>& builder);

  const Ref<Mesh>& mesh() const { return mesh_; }
  void SetMesh(Ref<Mesh> mesh);
  // The material this renderer draws with; the same object every renderer sharing it edits.
  const Ref<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(Ref<Material> material);
  // There are no per-renderer copies: both names give the shared material.
  const Ref<Material>& material() const { return material_; }
  void SetMaterial(Ref<Material> material) { SetSharedMaterial(std::move(material)); }

  // A simpler version of the mesh, drawn instead where its pieces look small on screen (static
  // renderers only); none draws the mesh at every distance.
  const Ref<Mesh>& farMesh() const { return farMesh_; }
  void SetFarMesh(Ref<Mesh> mesh);
  // How big, in metres, the separate things the mesh is made of are (one tree of a street's
  // trees): what decides how large they look. 0 takes the mesh's whole size.
  float pieceSize() const { return pieceSize_; }
  void SetPieceSize(float metres);

  bool castShadows() const { return castShadows_; }
  void SetCastShadows(bool cast);
  bool isStatic() const { return isStatic_; }
  void SetStatic(bool isStatic);
  // The mesh fills its bounding box solid (a house): what stands wholly behind it is not drawn.
  // Only static renderers hide anything.
  bool occluder() const { return occluder_; }
  void SetOccluder(bool occluder);

  // Changes whenever something that shapes a batch changes (mesh, material, flags); the
  // batcher compares it every frame.
  uint64_t Version() const { return version_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();

  Ref<Mesh> mesh_;
  Ref<Material> material_;
  Ref<Mesh> farMesh_;
  float pieceSize_ = 0.0f;
  bool castShadows_ = true;
  bool isStatic_ = false;
  bool occluder_ = false;
  uint64_t version_ = 0;
};

}  // namespace engine
