#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// Where an object sits in the world, as the physics layer needs it: position, rotation and the
// accumulated scale (shear from rotated, unevenly scaled parents is ignored, as everywhere else).
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();

  // A world point given in this pose's scaled local frame.
  Vec3 TransformPoint(Vec3 local) const { return position + rotation * Vec3::Scale(scale, local); }

  // Bit-exact: the physics layer asks "did code move this since I last looked?", and any
  // difference at all means yes.
  bool SameAs(const Pose& other) const {
    return position.x == other.position.x && position.y == other.position.y &&
           position.z == other.position.z && rotation.x == other.rotation.x &&
           rotation.y == other.rotation.y && rotation.z == other.rotation.z &&
           rotation.w == other.rotation.w && scale.x == other.scale.x && scale.y == other.scale.y &&
           scale.z == other.scale.z;
  }

  // Every static collider is checked for movement on every step, and most of them are roots
  // of the scene, so a root costs a copy of its local values; deeper objects walk the chain.
  static Pose Of(const Transform& transform) { return Of(transform, transform.gameObject()); }
  // The same, for a caller that already holds the transform's object: the per-step scan of
  // the scenery saves a pointer chase per collider this way.
  static Pose Of(const Transform& transform, const GameObject& object) {
    const Pose local{transform.localPosition(), transform.localRotation(), transform.localScale()};
    const GameObject* parent = object.parent();
    return parent == nullptr ? local : InParent(local, *parent);
  }

 private:
  // A pose given in `parent`'s frame, taken up the chain to the world.
  static Pose InParent(Pose pose, const GameObject& parent);
};

}  // namespace engine
