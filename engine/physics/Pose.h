#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class Transform;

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
  bool SameAs(const Pose& other) const;

  // Walks the parent chain with plain vector arithmetic; much cheaper than building matrices,
  // which matters because every static collider is checked for movement on every step.
  static Pose Of(const Transform& transform);
};

}  // namespace engine
