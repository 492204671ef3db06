/*
 * Stores only local position, rotation and scale, and works out world values by walking up the
 * parents on each call. Nothing is cached, so a moved parent shows at once, at a cost that grows
 * with depth.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
  GameObject* parentObject = gameObject().parent();
  return parentObject ? &parentObject->transform() : nullptr;
}

void Transform::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
}

void Transform::SetLocalRotation(Quat rotation) {
  // Normalized because rotations are multiplied and inverted along the chain, where a non-unit
  // quaternion would distort the result.
  localRotation_ = rotation.Normalized();
}

void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
}

Matrix4 Transform::LocalToWorld() const {
  const Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
  const Transform* up = parent();
  return up ? up->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
  const Transform* up = parent();
  return up ? up->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 position) {
  const Transform* up = parent();
  SetLocalPosition(up ? up->InverseTransformPoint(position) : position);
}

Quat Transform::rotation() const {
  const Transform* up = parent();
  return up ? up->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat rotation) {
  const Transform* up = parent();
  // With parent rotation P and wanted rotation W, the local one is P⁻¹ * W, so rotation() gives
  // back P * P⁻¹ * W = W.
  SetLocalRotation(up ? up->rotation().Inverse() * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

Vec3 Transform::lossyScale() const {
  const Transform* up = parent();
  return up ? Vec3::Scale(up->lossyScale(), localScale_) : localScale_;
}

}  // namespace engine
