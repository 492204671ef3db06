#include "engine/physics/Pose.h"

namespace engine {

Pose Pose::InParent(Pose pose, const GameObject& parent) {
  // Plain vector arithmetic rather than matrices: this runs for moving scenery on every step.
  for (const GameObject* up = &parent; up != nullptr; up = up->parent()) {
    const Transform& frame = up->transform();
    pose.position = frame.localPosition() +
                    frame.localRotation() * Vec3::Scale(frame.localScale(), pose.position);
    pose.rotation = frame.localRotation() * pose.rotation;
    pose.scale = Vec3::Scale(frame.localScale(), pose.scale);
  }
  return pose;
}

}  // namespace engine
