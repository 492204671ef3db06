#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace tween {

// Names one started tween. A tween runs in the scene of its transform, so the handle keeps the
// transform too: once that is gone, so is the tween.
struct TweenHandle {
  engine::Ref<engine::Transform> target;
  engine::RoutineHandle routine;
};

}  // namespace tween
