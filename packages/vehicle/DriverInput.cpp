/*
 * Merges two driver requests into one and pulls a request back into its legal ranges.
 */
#include "packages/vehicle/DriverInput.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace vehicle {

namespace {
// NaN is caught first because its comparisons are all false, so a clamp could let it through.
float Sane(float value, float lo, float hi) {
  return std::isnan(value) ? 0.0f : engine::Clamp(value, lo, hi);
}
}  // namespace

DriverInput DriverInput::Strongest(const DriverInput& a, const DriverInput& b) {
  DriverInput result;
  result.throttle = std::fmax(a.throttle, b.throttle);
  result.brake = std::fmax(a.brake, b.brake);
  // Compared by size but returned with its sign: -0.8 against 0.5 gives -0.8. Equal sizes go to a.
  result.steer = std::fabs(a.steer) >= std::fabs(b.steer) ? a.steer : b.steer;
  result.handbrake = a.handbrake || b.handbrake;
  result.boost = a.boost || b.boost;
  return result;
}

DriverInput DriverInput::Clamped() const {
  DriverInput result = *this;
  result.throttle = Sane(throttle, 0.0f, 1.0f);
  result.brake = Sane(brake, 0.0f, 1.0f);
  result.steer = Sane(steer, -1.0f, 1.0f);
  return result;
}

}  // namespace vehicle
