/*
 * Stores an object's position, rotation and scale relative to its parent as three plain fields;
 * world values have no field of their own and are asked for through methods. The Euler, direction
 * and point helpers keep no state either: they convert to or from the quaternion, or go through
 * the world matrix.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// Position, rotation and scale of a scene object relative to its parent. Every scene object has
// exactly one, created with it.
class Transform final : public Component {
 public:
  Transform() = default;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat rotation);
  // The angles are rebuilt from the quaternion, so they can differ from the ones that were set and
  // still mean the same turn.
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);

  Vec3 position() const;
  void SetPosition(Vec3 position);
  Quat rotation() const;
  void SetRotation(Quat rotation);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  void SetPositionAndRotation(Vec3 position, Quat rotation);
  // World scale, ignoring shear from rotated parents.
  Vec3 lossyScale() const;

  Vec3 Forward() const { return rotation() * Vec3::Forward(); }
  Vec3 Right() const { return rotation() * Vec3::Right(); }
  Vec3 Up() const { return rotation() * Vec3::Up(); }

  Matrix4 LocalToWorld() const;
  // Inverts the whole matrix on each call, so code that converts many points should keep the
  // result.
  Matrix4 WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().MultiplyPoint(local); }
  Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().MultiplyPoint(world); }
  // Uses the rotation alone, so unlike TransformPoint it ignores position and scale.
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(Vec3 localEulerDegrees) {
    // Multiplying on the right turns the object about its own axes rather than its parent's.
    SetLocalRotation(localRotation_ * Quat::Euler(localEulerDegrees));
  }

  // The parent's transform, or nullptr for a root.
  Transform* parent() const;

 protected:
  bool CanBeDisabled() const override { return false; }

 private:
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
