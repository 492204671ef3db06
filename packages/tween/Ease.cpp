/*
 * Maps clamped time onto half a cosine wave: 0.25 gives about 0.146.
 */
#include "packages/tween/Ease.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace tween {

float Ease::InOutSine(float t) {
  const float clamped = engine::Clamp01(t);
  return -(std::cos(engine::kPi * clamped) - 1.0f) / 2.0f;
}

}  // namespace tween
