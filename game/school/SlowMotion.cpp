/*
 * Works out the speed that follows an ending slow motion by scanning the scene afresh, so no stack
 * of overlapping holds is kept.
 */
#include "game/school/SlowMotion.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

// With others holding 0.5 and 0.25 the result is 0.25.
float SlowMotion::SpeedAfter(const engine::Scene& scene, const SlowMotion* ending) {
  float speed = 1.0f;
  for (const SlowMotion* part : scene.FindComponents<SlowMotion>()) {
    if (part == ending) continue;
    if (const std::optional<float> held = part->HeldTimeScale()) speed = std::min(speed, *held);
  }
  return speed;
}

void SlowMotion::End(const engine::Scene& scene, const SlowMotion* ending) {
  if (!Paused()) engine::Time::SetTimeScale(SpeedAfter(scene, ending));
}

bool SlowMotion::Paused() {
  return engine::Time::TimeScale() == 0.0f;
}

}  // namespace game
