#pragma once

#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec3.h"
#include "packages/tween/TweenHandle.h"

namespace tween {

// Eased motion of a transform over scaled game time (a paused game freezes it). Each tween
// advances once per frame in the routine phase of its transform's scene, with the sine
// ease-in-out curve, and lands exactly on its target. It ends quietly when the transform is
// destroyed or its object is deactivated. A new tween of the same kind on the same transform
// takes over from the running one, so two moves never fight over one car.
class Tween {
 public:
  // Moves the transform's world position from where it is now to `target`. A duration of 0 or
  // less puts it there at once (the returned handle is then already finished).
  static TweenHandle Move(engine::Transform& transform, engine::Vec3 target, float seconds);
  // Turns the local rotation to the Euler angles `target` (degrees), each axis the short way
  // round from the current local Euler angles.
  static TweenHandle RotateLocal(engine::Transform& transform, engine::Vec3 target, float seconds);

  static bool IsRunning(const TweenHandle& handle);
  // Stops the tween where it is; harmless for a finished one.
  static void Kill(const TweenHandle& handle);

 private:
  enum class Kind { Move, RotateLocal };

  static TweenHandle Start(engine::Transform& transform, Kind kind, engine::Vec3 from,
                           engine::Vec3 to, float seconds);
  static engine::Routine Steps(engine::Ref<engine::Transform> transform, Kind kind,
                               engine::Vec3 from, engine::Vec3 to, float seconds);
  // Puts the transform at `eased` of the way; 1 lands exactly on `to`.
  static void Apply(engine::Transform& transform, Kind kind, engine::Vec3 from, engine::Vec3 to,
                    float eased);
};

}  // namespace tween
