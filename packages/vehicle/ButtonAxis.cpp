/*
 * Slides a stored value linearly towards 1 or 0.
 */
#include "packages/vehicle/ButtonAxis.h"

#include "engine/math/MathUtil.h"

namespace vehicle {

float ButtonAxis::Update(bool held, float sensitivity, float seconds) {
  // A negative or NaN factor gives step 0; 2 × 0.02 s gives 0.04.
  float step = sensitivity > 0.0f && seconds > 0.0f ? sensitivity * seconds : 0.0f;
  value_ = engine::MoveTowards(value_, held ? 1.0f : 0.0f, step);
  return value_;
}

}  // namespace vehicle
