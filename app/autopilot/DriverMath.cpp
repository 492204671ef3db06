#include "app/autopilot/DriverMath.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vec3;

namespace {

constexpr float kRadToDeg = 57.29578f;
// Below this a car counts as standing, m/s.
constexpr float kStandstill = 0.3f;

}  // namespace

float DriverMath::PursuitSteer(Vec3 position, Vec3 forward, Vec3 target, float wheelbase,
                               float maxAngle) {
  const Vec3 nose = Vec3{forward.x, 0.0f, forward.z}.Normalized();
  const Vec3 right{nose.z, 0.0f, -nose.x};
  const Vec3 toTarget{target.x - position.x, 0.0f, target.z - position.z};
  const float distance = toTarget.Magnitude();
  if (distance < 0.01f || maxAngle <= 0.0f) return 0.0f;
  const float alpha = std::atan2(Vec3::Dot(toTarget, right), Vec3::Dot(toTarget, nose));
  const float wheelAngle = std::atan2(2.0f * wheelbase * std::sin(alpha), distance) * kRadToDeg;
  return std::clamp(wheelAngle / maxAngle, -1.0f, 1.0f);
}

float DriverMath::CornerSpeed(float degrees, float distance, float cruise) {
  if (degrees < 5.0f) return cruise;
  // A turn of 90 degrees or more is taken at the tight speed; gentler bends faster, as the
  // lateral acceleration allows on the wider radius they imply.
  const float sharpness = std::clamp(degrees / 90.0f, 0.0f, 1.0f);
  const float turnSpeed = std::min(cruise, kTightTurnSpeed / std::sqrt(std::max(sharpness, 0.05f)));
  const float approach =
      std::sqrt(turnSpeed * turnSpeed + 2.0f * kComfortDeceleration * std::max(0.0f, distance));
  return std::min(cruise, approach);
}

float DriverMath::StoppingSpeed(float distance) {
  if (distance <= 0.0f) return 0.0f;
  return std::sqrt(2.0f * kComfortDeceleration * distance);
}

vehicle::DriverInput DriverMath::Pedals(float speed, float target, bool& braking) {
  vehicle::DriverInput input;
  const float error = target - speed;
  if (target <= 0.0f) {
    // Stop and stay stopped: hold the brake that is already down, or press it while rolling.
    if (braking || speed > kStandstill) {
      braking = true;
      input.brake = 1.0f;
    }
    return input;
  }
  if (error < -1.0f && speed > kStandstill) {
    braking = true;
    input.brake = std::clamp(-error * 0.4f, 0.2f, 1.0f);
    return input;
  }
  braking = false;
  if (error > 0.0f) input.throttle = std::clamp(error * 0.35f + 0.15f, 0.0f, 1.0f);
  return input;
}

}  // namespace app
