/*
 * Clamps the steer request, scales it by the lock for the current speed and moves the stored angle
 * towards that target by a bounded step.
 */
#include "packages/vehicle/SteeringLimiter.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace vehicle {

float SteeringLimiter::MaxAngleAt(float speedKmh) const {
  float t = engine::InverseLerp(0.0f, settings_.limitSpeed, std::fabs(speedKmh));
  // With the default settings 55 km/h gives t = 0.5, so the lock is 22 degrees.
  return engine::Lerp(settings_.maxAngle, settings_.minAngle, t);
}

float SteeringLimiter::Update(float steer, float speedKmh, float seconds) {
  // A NaN request counts as no steering, so it never reaches the stored angle.
  float request = std::isnan(steer) ? 0.0f : engine::Clamp(steer, -1.0f, 1.0f);
  float target = request * MaxAngleAt(speedKmh);
  angle_ = engine::MoveTowards(angle_, target, settings_.degreesPerSecond * seconds);
  return angle_;
}

}  // namespace vehicle
