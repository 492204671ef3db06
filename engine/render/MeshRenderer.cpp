/*
 * Holds what one object is drawn with and keeps it registered with the scene's RenderWorld from
 * OnEnable to OnDisable. The setters store their value and then call Changed, which moves the
 * version on so that a batch built from older values can be told apart. A new setter for something
 * that shapes a batch must do the same.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/Fields.h"

namespace engine {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& b) {
  Field(b, "mesh", &MeshRenderer::mesh_);
  Field(b, "sharedMaterial", &MeshRenderer::material_);
  Field(b, "farMesh", &MeshRenderer::farMesh_);
  Field(b, "pieceSize", &MeshRenderer::pieceSize_);
  Field(b, "castShadows", &MeshRenderer::castShadows_);
  Field(b, "isStatic", &MeshRenderer::isStatic_);
  Field(b, "occluder", &MeshRenderer::occluder_);
}

void MeshRenderer::SetMesh(Ref<Mesh> mesh) {
  mesh_ = std::move(mesh);
  Changed();
}

void MeshRenderer::SetSharedMaterial(Ref<Material> material) {
  material_ = std::move(material);
  Changed();
}

void MeshRenderer::SetFarMesh(Ref<Mesh> mesh) {
  farMesh_ = std::move(mesh);
  Changed();
}

// A negative size is stored as 0, so -2 also means the mesh's whole size.
void MeshRenderer::SetPieceSize(float metres) {
  pieceSize_ = std::max(metres, 0.0f);
  Changed();
}

void MeshRenderer::SetCastShadows(bool cast) {
  castShadows_ = cast;
  Changed();
}

void MeshRenderer::SetStatic(bool isStatic) {
  isStatic_ = isStatic;
  Changed();
}

void MeshRenderer::SetOccluder(bool occluder) {
  occluder_ = occluder;
  Changed();
}

void MeshRenderer::OnEnable() {
  scene().Service<RenderWorld>().Add(*this);
}

void MeshRenderer::OnDisable() {
  if (auto* world = scene().FindService<RenderWorld>()) world->Remove(*this);
}

// Counts calls, not differences: setting the value already held still moves the version on.
void MeshRenderer::Changed() {
  ++version_;
}

}  // namespace engine
