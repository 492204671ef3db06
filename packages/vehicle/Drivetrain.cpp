#include "packages/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace vehicle {

namespace {
constexpr float kRadPerSecondToRpm = 60.0f / (2.0f * engine::kPi);
}

Drivetrain::Drivetrain() : Drivetrain(Settings{}) {}

Drivetrain::Drivetrain(Settings settings)
    : settings_(std::move(settings)), gearbox_(settings_.gears) {}

DriveOutput Drivetrain::Update(const DriverInput& rawInput, float forwardSpeed, float seconds) {
  const DriverInput input = rawInput.Clamped();
  const bool standing = std::fabs(forwardSpeed) < settings_.standstillSpeed;
  const bool stopped = std::fabs(forwardSpeed) < settings_.directionChangeSpeed;

  // Changing direction happens at a standstill, on a fresh press of the pedal that asks for it
  // alone: a driver who brakes to a stop and keeps the brake down stays stopped (a stop sign
  // wants exactly that), and backs up only after lifting off and pressing again. A car that has
  // only just rolled to rest by itself takes the press as braking too.
  sinceMoving_ = standing ? sinceMoving_ + seconds : 0.0f;
  const float turnPedal = gearbox_.InReverse() ? input.throttle : input.brake;
  const float holdPedal = gearbox_.InReverse() ? input.brake : input.throttle;
  // A stop made with that pedal down is the driver's own: lifted and pressed again, it turns.
  if (turnPedal > 0.0f) sinceMoving_ = std::max(sinceMoving_, settings_.settleSeconds);
  if (!stopped) {
    directionArmed_ = false;
  } else if (turnPedal == 0.0f) {
    directionArmed_ = sinceMoving_ >= settings_.settleSeconds;
  } else if (directionArmed_ && holdPedal == 0.0f) {
    if (gearbox_.InReverse()) {
      gearbox_.SelectDrive();
    } else {
      gearbox_.SelectReverse();
    }
    directionArmed_ = false;
  }

  const bool reverse = gearbox_.InReverse();
  const float goPedal = reverse ? input.brake : input.throttle;
  const float stopPedal = reverse ? input.throttle : input.brake;

  const float wheelRpm = std::fabs(forwardSpeed) / settings_.wheelRadius * kRadPerSecondToRpm;
  gearbox_.Update(wheelRpm, seconds);

  DriveOutput out;
  out.gear = gearbox_.gear();
  out.reversing = reverse;
  const float ratio = gearbox_.Ratio();
  const float coupledRpm = wheelRpm * ratio;
  // With the clutch slipping at low speed the engine sits at idle or above; a free-revving
  // engine climbs with the throttle.
  out.engineRpm = std::max(coupledRpm, engine::Lerp(settings_.idleRpm, settings_.idleRpm * 3.0f,
                                                    standing ? goPedal : 0.0f));

  if (goPedal > 0.0f && stopPedal == 0.0f && !gearbox_.IsShifting()) {
    const bool tooFastBackwards = reverse && std::fabs(forwardSpeed) > settings_.maxReverseSpeed;
    if (!tooFastBackwards) {
      float torque = settings_.torque.TorqueAt(std::max(coupledRpm, settings_.idleRpm)) * goPedal;
      if (input.boost) torque *= settings_.boostFactor;
      float force = torque * ratio * settings_.efficiency / settings_.wheelRadius;
      out.driveForce = reverse ? -force : force;
    }
  }

  if (stopPedal > 0.0f) {
    out.brakeForce = stopPedal * settings_.maxBrakeForce;
    out.braking = true;
  } else if (goPedal == 0.0f) {
    out.brakeForce = standing ? settings_.holdBrakeForce
                              : settings_.engineBrakeTorque * ratio / settings_.wheelRadius;
  }
  if (input.handbrake) out.handbrakeForce = settings_.handbrakeForce;
  return out;
}

}  // namespace vehicle
