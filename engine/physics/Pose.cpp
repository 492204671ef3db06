#include "engine/physics/Pose.h"

#include "engine/core/Transform.h"

namespace engine {

namespace {

bool SameVector(Vec3 a, Vec3 b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

}  // namespace

bool Pose::SameAs(const Pose& other) const {
  return SameVector(position, other.position) && SameVector(scale, other.scale) &&
         rotation.x == other.rotation.x && rotation.y == other.rotation.y &&
         rotation.z == other.rotation.z && rotation.w == other.rotation.w;
}

Pose Pose::Of(const Transform& transform) {
  Pose pose{transform.localPosition(), transform.localRotation(), transform.localScale()};
  for (const Transform* up = transform.parent(); up != nullptr; up = up->parent()) {
    pose.position =
        up->localPosition() + up->localRotation() * Vec3::Scale(up->localScale(), pose.position);
    pose.rotation = up->localRotation() * pose.rotation;
    pose.scale = Vec3::Scale(up->localScale(), pose.scale);
  }
  return pose;
}

}  // namespace engine
