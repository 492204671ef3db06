/*
 * Passes a collider's setting changes and its enabling or disabling on to the physics world.
 * Setters store the new value first, then ShapeChanged has the world rebuild the collider from it;
 * while world_ is null they only store.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SetterField.h"

namespace engine {

void Collider::SetCenter(Vec3 center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
  // Setting the same flag again returns here, which spares a rebuild.
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_ != nullptr) world_->RebuildCollider(*this);
}

void Collider::OnEnable() {
  scene().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_ != nullptr) world_->RemoveCollider(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& builder) {
  SetterField<Collider, Vec3>::Add(builder, "center", &Collider::SetCenter, &Collider::center);
  SetterField<Collider, bool>::Add(builder, "isTrigger", &Collider::SetIsTrigger,
                                   &Collider::isTrigger);
  builder.Op("SetIsTrigger", &Collider::SetIsTrigger);
}

}  // namespace engine
